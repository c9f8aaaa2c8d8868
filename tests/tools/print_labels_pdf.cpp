// print_labels_pdf --program-dir DIR (--out FILE.pdf | --printer NAME) [--quantity N] [--show-list] [--external]
//                  [--wait-report FILE] [--stop-at whole|counted|placed]
//
// Opens the program directory, fills the print list from its goods database
// (with --external from the external source stored in its Settings.ini, as
// 外部数据 does, counting the rows by their goods numbers) with every row
// marked at quantity N (default 1) and runs the print job into
// a PDF file, or through the print service to the queue NAME, with no
// dialog; --show-list shows the list (1,000 x 600) on the screen meanwhile,
// as the print page does. --wait-report writes into FILE the longest time in
// milliseconds the event loop waited for a turn while the job ran. --stop-at
// stops the process (SIGSTOP) at that moment of a print into a file, for a
// test to kill it there (PrintPause). Every
// message goes to stderr, and so does the job id the print service gave. A
// list that cannot be read whole ends the tool
// with status 1 before it prints; so does a job that does not print (the
// service did not take it or did not answer, or the counts could not be
// written), which counts nothing.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system.h"
#include "platform/text.h"
#include "support/print_labels_run.h"
#include "support/tool_start.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: print_labels_pdf --program-dir DIR (--out FILE.pdf | --printer NAME) [--quantity N] "
               "[--show-list] [--external] [--wait-report FILE] [--stop-at whole|counted|placed]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string programDir, out, printer, waitReport;
  long quantity = 1;
  bool showList = false, external = false;
  testsupport::PrintPause pause = testsupport::PrintPause::None;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--show-list") {
      showList = true;
      continue;
    }
    if (arg == "--external") {
      external = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--program-dir") {
      programDir = value;
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--wait-report") {
      waitReport = value;
    } else if (arg == "--stop-at") {
      if (value == "whole") pause = testsupport::PrintPause::FileWhole;
      else if (value == "counted") pause = testsupport::PrintPause::CountsWritten;
      else if (value == "placed") pause = testsupport::PrintPause::FilePlaced;
      else return Usage();
    } else if (arg == "--printer") {
      printer = value;
    } else if (arg == "--quantity") {
      char* end = nullptr;
      quantity = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || quantity < 1 || quantity > 1000000) return Usage();
    } else {
      return Usage();
    }
  }
  if (programDir.empty() || out.empty() == printer.empty()) return Usage();

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::error_code ec;
  const std::string outPath = out.empty() ? std::string() : std::filesystem::absolute(out, ec).string();
  if (ec || !testsupport::EnterProgramDirectory(programDir)) {
    std::fprintf(stderr, "cannot open the program directory %s\n", programDir.c_str());
    return 1;
  }

  const testsupport::PdfPrintResult result =
      testsupport::PrintGoodsToPdf(outPath, static_cast<int>(quantity), true, showList, printer, external, pause);
  if (!result.opened) {
    std::fprintf(stderr, "cannot open the goods database: %s\n", platform::GbkToUtf8(result.error).c_str());
    return 1;
  }
  for (const std::string& message : result.messages) std::fprintf(stderr, "%s\n", platform::GbkToUtf8(message).c_str());
  if (result.jobId > 0) std::fprintf(stderr, "job %d of the print service on %s\n", result.jobId, printer.c_str());
  if (!result.listRead) return 1;
  std::printf("rows %d labels %lld\n", result.rows, static_cast<long long>(result.labels));
  if (!waitReport.empty())
    if (FILE* file = std::fopen(waitReport.c_str(), "w")) {
      std::fprintf(file, "%.1f\n", result.longestWaitMs);
      std::fclose(file);
    }
  return result.outcome == label::PrintOutcome::Printed ? 0 : 1;
}
