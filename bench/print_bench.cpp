// Prints 1,000, 10,000 and 100,000 labels (EAN-13 and four text items on A4
// sheets of 3 x 8), one label for each goods item of the database, into a PDF
// file through print_labels_pdf, and reports labels per second, the tool's
// peak memory, its disk syncs and the longest time its event loop waited for
// a turn during the print (the window could not repaint meanwhile). Each size is printed once more from the
// window path: the print list shown (1,000 x 600) while the job runs, as the
// print page shows it. At the end it checks that the time grows
// with the labels (each size within 11 times the time of the size ten times
// smaller; see Summarise), that the peak memory stays under 200 MB, and that
// no run of 100,000 labels, list hidden or shown, made the event loop wait
// more than 100 ms.
// BM_RecordPrintCounts times the job's closing write alone: the counts of
// 10,000 goods items written back by their IDs.
//
// Everything lies on the real disk: the program directories and the PDF files
// are made in the folder "print-bench" next to this program (in the build
// folder), never in a RAM disk, which would hide what a disk sync costs.
// STELVANE_BENCH_DIR names another folder.
//
// Disk syncs are counted by wrapping: the tool runs with sync_counter
// preloaded, which counts its fsync and fdatasync calls (the calls SQLite
// syncs with on Linux) and writes the count into a file at exit.
//
// The tool is looked for next to the tests (../tests/print_labels_pdf from
// this program) unless STELVANE_PRINT_TOOL names it.
#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "barcode/eanupc/check_digits.h"
#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/sql_text.h"
#include "platform/odbc.h"
#include "support/temp_program_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string ToolPath() {
  if (const char* tool = std::getenv("STELVANE_PRINT_TOOL")) return tool;
  return (ProgramFolder() / "../tests/print_labels_pdf").string();
}

std::string ReadText(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, file)) text += buffer;
    std::fclose(file);
  }
  return text;
}

// A program directory with the shipped label design and one goods item, with
// a valid EAN-13, for every label.
bool FillGoods(testsupport::TempProgramDir& program, int goodsRows) {
  fs::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini", program.SettingsPath(),
                fs::copy_options::overwrite_existing);
  platform::DatabaseConnection connection;
  if (!goods::OpenGoodsDatabase(connection) || !connection.BeginTransaction()) return false;
  for (int i = 0; i < goodsRows; ++i) {
    const std::string number = std::to_string(1000000 + i);
    const std::string digits = "690" + std::to_string(100000000 + i);
    const std::string ean = digits + barcode::Ean13CheckDigit(digits);
    connection.ExecuteStatement(
        "insert into tGoods ([item_no],[item_name],[item_clsno],[item_subno],[item_salpri],[item_netwei],"
        "[item_prinum],[item_totalpri]) values (" +
        goods::SqlLiteral(number) + ",'Goods " + number + "','01'," + goods::SqlLiteral(ean) + ",'" +
        std::to_string(i % 100) + ".50','500ml','0','0')");
  }
  return connection.CommitTransaction();
}

struct Run {
  double seconds = 0;     // wall-clock
  double cpuSeconds = 0;  // user and system time of the tool
  long peakKb = 0;
  long syncs = 0;
  double longestWaitMs = 0;  // the event loop's, during the print
};

// Runs the tool once on the program directory; false when it failed.
bool RunTool(const std::string& programDir, const std::string& pdf, bool showList, Run& run) {
  const std::string tool = ToolPath();
  const std::string syncFile = programDir + "/syncs.txt";
  const std::string waitFile = programDir + "/wait.txt";
  std::vector<std::string> args = {tool, "--program-dir", programDir, "--out", pdf, "--quantity", "1",
                                   "--wait-report", waitFile};
  if (showList) args.push_back("--show-list");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The child's environment: the sync counter preloaded, its count file named.
  std::vector<std::string> env;
  std::string asanOptions = "verify_asan_link_order=0";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("STELVANE_SYNC_COUNT_FILE=", 0) == 0) continue;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
      asanOptions = entry.substr(13) + ":" + asanOptions;
      continue;
    }
    env.push_back(entry);
  }
  env.push_back(std::string("LD_PRELOAD=") + STELVANE_SYNC_COUNTER);
  env.push_back("STELVANE_SYNC_COUNT_FILE=" + syncFile);
  env.push_back("ASAN_OPTIONS=" + asanOptions);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  fs::remove(syncFile);
  fs::remove(waitFile);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.syncs = std::atol(ReadText(syncFile).c_str());
  run.longestWaitMs = std::atof(ReadText(waitFile).c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Mean seconds, peak memory and syncs per label count, for the summary;
// the window path's apart.
std::map<int, Run> results;
std::map<int, Run> windowResults;
// The longest wait of each run, per label count; the window path's apart.
std::map<int, std::vector<double>> waits;
std::map<int, std::vector<double>> windowWaits;

// The longest the event loop may wait in a run of this many labels or more.
constexpr int kWaitBoundLabels = 100000;
constexpr double kMostWaitMs = 100.0;

void PrintLabelsToPdf(benchmark::State& state, bool showList) {
  const int labels = static_cast<int>(state.range(0));
  testsupport::TempProgramDir program(testsupport::TempProgramDir::Database::SchemaOnly);
  if (!FillGoods(program, labels)) {
    state.SkipWithError("cannot fill the goods database");
    return;
  }
  struct statfs disk {};
  if (statfs(program.Path().c_str(), &disk) == 0 && disk.f_type == TMPFS_MAGIC)
    state.SkipWithError("the benchmark folder is a RAM disk; name a folder on the real disk in STELVANE_BENCH_DIR");
  const std::string pdf = program.File("bench.pdf");
  Run total;
  int runs = 0;
  for (auto _ : state) {
    Run run;
    if (!RunTool(program.Path(), pdf, showList, run)) {
      state.SkipWithError(("print_labels_pdf failed: " + ToolPath()).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    total.seconds += run.seconds;
    total.cpuSeconds += run.cpuSeconds;
    total.peakKb = std::max(total.peakKb, run.peakKb);
    total.syncs = std::max(total.syncs, run.syncs);
    total.longestWaitMs = std::max(total.longestWaitMs, run.longestWaitMs);
    (showList ? windowWaits : waits)[labels].push_back(run.longestWaitMs);
    ++runs;
  }
  if (runs == 0) return;
  total.seconds /= runs;
  total.cpuSeconds /= runs;
  (showList ? windowResults : results)[labels] = total;
  state.counters["labels"] = labels;
  state.counters["labels_per_second"] =
      benchmark::Counter(static_cast<double>(labels) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["cpu_s"] = total.cpuSeconds;
  state.counters["peak_memory_MB"] = static_cast<double>(total.peakKb) / 1024.0;
  state.counters["disk_syncs"] = static_cast<double>(total.syncs);
  state.counters["longest_wait_ms"] = total.longestWaitMs;
  state.counters["pdf_MB"] = static_cast<double>(fs::file_size(pdf)) / (1024.0 * 1024.0);
}

void BM_PrintLabelsToPdf(benchmark::State& state) { PrintLabelsToPdf(state, false); }
void BM_PrintLabelsFromTheWindow(benchmark::State& state) { PrintLabelsToPdf(state, true); }

// The closing write of a job that printed one label of each of 10,000 goods
// items, by their IDs, in this process: the counts the print list gives
// RecordPrintCounts, against the goods database on the real disk.
void BM_RecordPrintCounts(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  testsupport::TempProgramDir program(testsupport::TempProgramDir::Database::SchemaOnly);
  platform::DatabaseConnection connection;
  if (!FillGoods(program, rows) || !goods::OpenGoodsDatabase(connection)) {
    state.SkipWithError("cannot fill the goods database");
    return;
  }
  std::vector<goods::PrintCount> counts;
  if (auto ids = connection.RunQuery("select [ID],[item_no] from tGoods order by [ID]"))
    for (; !ids->IsEnd(); ids->MoveNext()) counts.push_back({std::atoll(ids->Field(0).c_str()), ids->Field(1), 1, 1});
  for (auto _ : state) {
    std::vector<goods::CountMiss> missed;
    if (!goods::RecordPrintCounts(connection, counts, &missed) ||
        std::count(missed.begin(), missed.end(), goods::CountMiss::None) != rows) {
      state.SkipWithError("the counts were not recorded");
      return;
    }
  }
  state.counters["rows"] = rows;
}

BENCHMARK(BM_RecordPrintCounts)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrintLabelsToPdf)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintLabelsToPdf)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PrintLabelsFromTheWindow)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_PrintLabelsFromTheWindow)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The checks over all sizes; false when one fails. The time of a size is
// held against the size ten times smaller twice: in wall-clock time, which
// includes the waits for the disk, and in the tool's processor time, which
// other processes on a shared machine do not stretch. A size grows too fast
// when both ratios pass 11.
bool Summarise() {
  bool ok = true;
  std::printf("\n");
  for (const auto& [labels, run] : results)
    std::printf(
        "%7d labels: %7.2f s (processor %6.2f s), %6.0f labels/s, peak %6.1f MB, %ld disk syncs, "
        "longest event-loop wait %.0f ms\n",
        labels, run.seconds, run.cpuSeconds, labels / run.seconds, run.peakKb / 1024.0, run.syncs, run.longestWaitMs);
  for (const auto& [labels, run] : windowResults) {
    std::printf(
        "%7d labels from the window: %7.2f s (processor %6.2f s), %6.0f labels/s, peak %6.1f MB, longest event-loop "
        "wait %.0f ms",
        labels, run.seconds, run.cpuSeconds, labels / run.seconds, run.peakKb / 1024.0, run.longestWaitMs);
    const auto hidden = results.find(labels);
    if (hidden != results.end()) std::printf(", %.2f times the time with the list hidden", run.seconds / hidden->second.seconds);
    std::printf("\n");
  }
  for (const auto* byLabels : {&waits, &windowWaits})
    for (const auto& [labels, runs] : *byLabels) {
      if (labels < kWaitBoundLabels) continue;
      const bool within = std::all_of(runs.begin(), runs.end(), [](double wait) { return wait <= kMostWaitMs; });
      std::printf("%d labels%s: longest event-loop wait of each run", labels,
                  byLabels == &windowWaits ? " from the window" : "");
      for (const double wait : runs) std::printf(" %.0f", wait);
      std::printf(" ms (at most %.0f): %s\n", kMostWaitMs, within ? "ok" : "FAIL");
      ok = ok && within;
    }
  for (const auto& [labels, run] : results) {
    const auto smaller = results.find(labels / 10);
    if (smaller != results.end()) {
      const double wall = run.seconds / smaller->second.seconds;
      const double processor = run.cpuSeconds / smaller->second.cpuSeconds;
      const bool linear = wall <= 11.0 || processor <= 11.0;
      std::printf("%d labels take %.1f times the time of %d (processor time: %.1f times; at most 11): %s\n", labels,
                  wall, labels / 10, processor, linear ? "ok" : "TOO SLOW");
      ok = ok && linear;
    }
    if (run.peakKb >= 200 * 1024) {
      std::printf("%d labels: peak memory %.1f MB is not under 200 MB\n", labels, run.peakKb / 1024.0);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The temporary program directories go to the real disk.
  const std::string folder =
      std::getenv("STELVANE_BENCH_DIR") ? std::getenv("STELVANE_BENCH_DIR") : (ProgramFolder() / "print-bench").string();
  fs::create_directories(folder);
  setenv("TMPDIR", folder.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return results.empty() && windowResults.empty() ? 0 : Summarise() ? 0 : 1;
}
