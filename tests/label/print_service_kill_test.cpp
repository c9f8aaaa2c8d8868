// A print to the print service cut short at any moment: the program killed
// while the service makes the job or takes its document, or a service that
// stops answering in the middle of it. Once the program starts again, the
// labels in the jobs that will print are exactly the labels the goods
// database counted, and no job of the program waits held in a queue. The
// spool folders that earlier runs left go at that start, unless a running
// copy still uses them or they belong to another goods database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <QPainter>
#include <QPdfWriter>

#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/print_job_records.h"
#include "label/left_print_jobs.h"
#include "platform/odbc.h"
#include "platform/print_service.h"
#include "platform/print_spool.h"
#include "platform/text.h"
#include "support/cups_server.h"
#include "support/cycling_tool.h"
#include "support/other_program.h"
#include "support/pdf_pages.h"
#include "support/temp_program_dir.h"

namespace {

using testsupport::CupsServer;
using testsupport::RunningTool;
namespace fs = std::filesystem;

constexpr const char* kQueue = "Labels";
constexpr int kGoods = 30;  // goods rows of the sample database
constexpr int kJobHeld = 4;  // IPP job-states
constexpr int kJobCompleted = 9;

class PrintServiceKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = CupsServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    tool = testsupport::ToolBesideTest("print_labels_pdf");
    if (!fs::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.AddQueue(kQueue)) << server.LogTail();
    // The spool folders of this test's runs, apart from those of the other
    // tests running meanwhile.
    temp = server.Folder() + "/program-tmp";
    fs::create_directories(temp);
    if (const char* previous = std::getenv("TMPDIR")) previousTemp = previous;
    ::setenv("TMPDIR", temp.c_str(), 1);
    // A label printer, 70 x 37 mm: every page the queue writes is a label.
    WriteSettings({"printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00"});
  }

  // Labels with their goods' barcode on the paper of the settings given;
  // no printer dialog.
  void WriteSettings(const std::vector<std::string>& paper) {
    std::string bytes;
    std::vector<std::string> lines = {"[Labelparameter]", "SelectPrinter=0", "codetype=12"};
    lines.insert(lines.end(), paper.begin(), paper.end());
    for (const std::string line :
         {"[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,2,2,36,16,DejaVu Sans,8,0,0,0,400"})
      lines.push_back(line);
    for (const std::string& line : lines) bytes += platform::Gbk(line) + "\r\n";
    testsupport::WriteFileBytes(program.SettingsPath(), bytes);
  }

  void TearDown() override {
    if (previousTemp) ::setenv("TMPDIR", previousTemp->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

  int64_t TotalPrinted() {
    platform::DatabaseConnection connection;
    EXPECT_TRUE(connection.OpenConnection(platform::SqliteConnectionText(program.DatabasePath(), 5000)));
    const auto totals = connection.RunQuery("select sum(cast(item_totalpri as integer)) from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }

  // The tool prints every goods item quantity times to the queue, its
  // messages going to the file errors.
  RunningTool StartPrint(int quantity, const std::string& errors = "/dev/null") {
    return testsupport::LaunchTool(tool, program.Path(),
                                   {"--printer", kQueue, "--quantity", std::to_string(quantity)}, errors);
  }

  // Ends a run, by SIGKILL unless it has ended; its wait status.
  static int End(RunningTool& run) {
    ::kill(run.pid, SIGKILL);
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    ::close(run.out);
    return status;
  }

  // The program starts again: it opens the goods database and settles what
  // earlier runs left.
  void NextStart() {
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection)) << platform::GbkToUtf8(connection.LastError());
    label::FinishLeftPrintJobs(connection);
  }

  // The labels of the jobs from firstJob on that will print: each such job
  // is waited for and its pages, one label each, counted. A job that waits
  // held fails the test.
  int64_t LabelsThatPrint(int firstJob) {
    int64_t labels = 0;
    for (const auto& [id, state] : server.JobStates()) {
      if (id < firstJob) continue;
      EXPECT_NE(state, kJobHeld) << "job " << id << " waits held";
      if (state == kJobHeld) continue;
      const int ended = server.WaitForJob(id, 120);
      EXPECT_NE(ended, 0) << "job " << id << " never ended\n" << server.LogTail();
      if (ended == kJobCompleted) labels += testsupport::PdfPageCount(server.QueueOutput(kQueue));
    }
    return labels;
  }

  // Hands the PDF to the queue as the program does, held and tagged with
  // the folder's name, with the hold the user asked for; the job as held.
  platform::HeldJob SubmitHeld(const std::string& pdf, const platform::SpoolFolder& folder,
                               const std::string& hold = "") {
    platform::PdfJob job;
    job.queue = kQueue;
    job.pdfPath = pdf;
    job.title = "Stelvane";
    job.tag = folder.Tag();
    if (!hold.empty()) job.chosen = {{"job-hold-until", hold}};
    job.paperWidthHundredths = 21000;
    job.paperHeightHundredths = 29700;
    platform::HeldJob held;
    EXPECT_GT(platform::SubmitPdfJob(job, &held).jobId, 0);
    return held;
  }

  std::vector<std::string> SpoolFolders() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp))
      if (entry.path().filename().string().rfind("stelvane-print-", 0) == 0) names.push_back(entry.path().filename());
    return names;
  }

  // What one kill came to: whether it found the job held, and whether the
  // labels were counted.
  struct Kill {
    bool foundHeld = false;
    bool counted = false;
  };

  // Prints every goods item once and kills the program the delay after the
  // service logged line; then the next start.
  Kill KillAfter(const std::string& log, const std::string& line, std::chrono::microseconds delay) {
    Kill kill;
    fs::remove(server.QueueOutput(kQueue));
    const int firstJob = server.LastJobId() + 1;
    const int64_t before = TotalPrinted();
    const size_t offset = server.LogSize(log);
    RunningTool run = StartPrint(1);
    EXPECT_GT(run.pid, 0);
    if (run.pid <= 0) return kill;
    EXPECT_TRUE(server.WaitForLogLine(log, line, offset, 300, run.pid)) << server.LogTail();
    std::this_thread::sleep_for(delay);
    End(run);
    for (const auto& [id, state] : server.JobStates()) kill.foundHeld |= id >= firstJob && state == kJobHeld;
    NextStart();
    const int64_t counted = TotalPrinted() - before;
    EXPECT_EQ(LabelsThatPrint(firstJob), counted);
    EXPECT_TRUE(counted == 0 || counted == kGoods) << counted;
    EXPECT_EQ(SpoolFolders(), std::vector<std::string>{});
    kill.counted = counted > 0;
    return kill;
  }

  // Ten kills timed on the line. Until one comes after the counts were
  // written, each comes twice as late as the one before; from then on each
  // comes at a random moment between the latest kill before and the
  // earliest after, so that the kills close in on the moment the counts
  // are written, however fast this machine runs the job.
  void KillTenTimes(const std::string& log, const std::string& line, unsigned seed) {
    std::mt19937 random(seed);
    double before = 0, after = -1;  // ms: the latest kill before the counts, the earliest after
    int foundHeld = 0;
    for (int trial = 0; trial < 10; ++trial) {
      const double delayMs =
          after < 0 ? (trial == 0 ? 0 : before * 2 + 1) : std::uniform_real_distribution<double>(before, after)(random);
      const auto delay = std::chrono::microseconds(static_cast<int64_t>(delayMs * 1000));
      SCOPED_TRACE("kill " + std::to_string(trial) + " after " + std::to_string(delay.count()) + " us");
      const Kill kill = KillAfter(log, line, delay);
      foundHeld += kill.foundHeld;
      if (kill.counted) after = delayMs;
      else before = delayMs;
      if (after >= 0 && before > after) before = 0;  // a slower run: look again from the start
    }
    // At least one kill caught a job before it was let go to print.
    EXPECT_GT(foundHeld, 0);
  }

  testsupport::TempProgramDir program;
  CupsServer server;
  std::string tool;
  std::string temp;
  std::optional<std::string> previousTemp;
};

TEST_F(PrintServiceKillTest, AKillOnceTheServiceMadeTheJobPrintsAndCountsItsLabelsOrNeither) {
  KillTenTimes("access_log", "Create-Job successful-ok", 20270301);
}

TEST_F(PrintServiceKillTest, AKillOnceTheServiceTookTheDocumentPrintsAndCountsItsLabelsOrNeither) {
  KillTenTimes("access_log", "Send-Document successful-ok", 20270302);
}

// The service stops answering once it made the job, while the document is
// on its way: the print ends after the time limit, with a message that
// names the printer and says the service did not answer; nothing is
// counted, and after the next start nothing prints.
TEST_F(PrintServiceKillTest, AServiceThatStopsAnsweringMidSendEndsThePrintAndCountsNothing) {
  // 9,000 small labels on A4 sheets: a document of more than a megabyte,
  // far more than the connection holds, and quick to draw.
  WriteSettings({"printype=0", "lawidth=40.00", "lahight=20.00", "paperwi=210.00", "paperhi=297.00"});
  const std::string errors = server.Folder() + "/tool-errors.txt";
  // On a machine so loaded that the service took the whole document before
  // it was stopped, the print is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const int64_t before = TotalPrinted();
    const int firstJob = server.LastJobId() + 1;
    const size_t offset = server.LogSize("access_log");
    RunningTool run = StartPrint(300, errors);
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(server.WaitForLogLine("access_log", "Create-Job successful-ok", offset, 300, run.pid))
        << server.LogTail();
    server.Pause();
    // The limit is about half a minute; a loaded machine gets far more here.
    bool ended = false;
    for (int waited = 0; waited < 240000 && !ended; waited += 50) {
      siginfo_t info{};
      ended = ::waitid(P_PID, static_cast<id_t>(run.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
              info.si_pid == run.pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const int status = End(run);
    // The service, stopped, logged nothing after the stop.
    const bool tookDocument = server.WaitForLogLine("access_log", "Send-Document", offset, 0);
    server.Resume();
    ASSERT_TRUE(ended) << "the print still waited for the service after four minutes";
    if (tookDocument) {
      // Counted, and let go at the next start.
      NextStart();
      for (const auto& [id, state] : server.JobStates()) {
        if (id >= firstJob) {
          EXPECT_EQ(server.WaitForJob(id, 120), kJobCompleted) << id;
        }
      }
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string said = testsupport::ReadFileBytes(errors);
    EXPECT_NE(said.find("没有应答"), std::string::npos) << said;
    EXPECT_NE(said.find(kQueue), std::string::npos) << said;
    EXPECT_EQ(TotalPrinted(), before);

    NextStart();
    EXPECT_EQ(LabelsThatPrint(firstJob), 0);
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(SpoolFolders(), std::vector<std::string>{});
    return;
  }
  FAIL() << "the service took the whole document before it could be stopped, three times";
}

// The next start settles each job that the service holds as what left it
// calls for: a recorded job of an ended run prints (or stays held, as its
// user asked), an unrecorded one is cancelled, and a job of a run still
// going, or of another program, is left alone.
TEST_F(PrintServiceKillTest, TheNextStartReleasesRecordedJobsAndCancelsUnrecordedOnes) {
  const std::string pdf = server.Folder() + "/two-pages.pdf";
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawText(100, 100, "1");
    writer.newPage();
    painter.drawText(100, 100, "2");
  }
  platform::DatabaseConnection connection;
  ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
  struct Left {
    const char* what;
    bool recorded;
    const char* hold;    // as the user asked
    bool runGoesOn;      // its folder still held
    int expectedState;   // IPP job-state after the next start
  };
  const Left cases[] = {
      {"counted, its run ended", true, "", false, kJobCompleted},
      {"counted and to stay held, its run ended", true, "indefinite", false, kJobHeld},
      {"not counted, its run ended", false, "", false, 7},
      {"counted, its run goes on", true, "", true, kJobHeld},
      {"not counted, its run goes on", false, "", true, kJobHeld},
  };
  std::vector<std::unique_ptr<platform::SpoolFolder>> running;
  std::vector<int> jobIds;
  for (const Left& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<platform::SpoolFolder> folder = platform::SpoolFolder::Create(label::PrintSpoolOwner());
    ASSERT_TRUE(folder);
    const platform::HeldJob held = SubmitHeld(pdf, *folder, c.hold);
    ASSERT_GT(held.jobId, 0);
    EXPECT_EQ(server.JobState(held.jobId), kJobHeld);
    jobIds.push_back(held.jobId);
    if (c.recorded) {
      goods::PrintJobRecord record{platform::Utf8ToGbk(held.server), held.jobId, held.tag, held.hold};
      ASSERT_TRUE(goods::RecordPrintCounts(connection, {}, nullptr, &record));
    }
    if (c.runGoesOn) running.push_back(std::move(folder));
    else folder->LetGo();
  }
  // Another program's job, held by its user.
  ASSERT_TRUE(server.Run("lp -d " + std::string(kQueue) + " -H indefinite " + testsupport::Quoted(pdf)));
  const int othersJob = server.LastJobId();

  NextStart();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const int state = cases[i].expectedState == kJobHeld ? server.JobState(jobIds[i]) : server.WaitForJob(jobIds[i]);
    EXPECT_EQ(state, cases[i].expectedState);
  }
  EXPECT_EQ(server.JobState(othersJob), kJobHeld);
  // The records of the ended runs went; that of the run going on stays.
  std::vector<goods::PrintJobRecord> records;
  ASSERT_TRUE(goods::ReadPrintJobRecords(connection, &records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].tag, running[0]->Tag());
  // Only the folders of the runs going on are left.
  EXPECT_EQ(SpoolFolders().size(), running.size());
}

// Records that cannot be read at a start may stand for counted jobs: that
// start settles nothing, and the next one, reading them, lets the job print.
TEST_F(PrintServiceKillTest, AStartThatCannotReadTheRecordsLeavesTheJobsForTheNext) {
  const std::string pdf = server.Folder() + "/one-page.pdf";
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawText(100, 100, "1");
  }
  platform::DatabaseConnection connection;
  ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
  std::unique_ptr<platform::SpoolFolder> folder = platform::SpoolFolder::Create(label::PrintSpoolOwner());
  ASSERT_TRUE(folder);
  const platform::HeldJob held = SubmitHeld(pdf, *folder);
  ASSERT_GT(held.jobId, 0);
  goods::PrintJobRecord record{platform::Utf8ToGbk(held.server), held.jobId, held.tag, held.hold};
  ASSERT_TRUE(goods::RecordPrintCounts(connection, {}, nullptr, &record));
  folder->LetGo();  // its run ended

  {
    testsupport::OtherProgram other(program.DatabasePath());
    ASSERT_TRUE(other.Holding());
    label::FinishLeftPrintJobs(connection);
  }
  EXPECT_EQ(server.JobState(held.jobId), kJobHeld);
  EXPECT_EQ(SpoolFolders().size(), 1u);

  NextStart();
  EXPECT_EQ(server.WaitForJob(held.jobId), kJobCompleted);
  std::vector<goods::PrintJobRecord> records;
  ASSERT_TRUE(goods::ReadPrintJobRecords(connection, &records));
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(SpoolFolders(), std::vector<std::string>{});
}

// A folder with a job file that an ended run of this goods database left
// goes; one that a running copy holds stays, and so do another user's,
// another goods database's, and any folder the program did not make, however
// like its name.
TEST_F(PrintServiceKillTest, SpoolFoldersOfEndedRunsGoAtTheNextStartAndNoOther) {
  const std::string owner = label::PrintSpoolOwner();
  const std::string otherOwner = platform::SpoolOwner(program.File("elsewhere/StelvaneDB.db"));
  ASSERT_NE(owner, otherOwner);
  // A folder as a killed run leaves it: its job file, and the program's
  // marker naming the goods database (none when marker is empty).
  const auto makeFolder = [&](const std::string& name, const std::string& marker) {
    const std::string path = temp + "/" + name;
    fs::create_directories(path);
    testsupport::WriteFileBytes(path + "/job.pdf", std::string(1 << 20, 'x'));
    if (!marker.empty()) testsupport::WriteFileBytes(path + "/.stelvane-spool", marker);
    return path;
  };
  const std::string prefix = "stelvane-print-" + owner + "-";
  makeFolder(prefix + "Ended1", owner);
  makeFolder(prefix + "Ended2", owner);
  const std::string running = makeFolder(prefix + "Runnin", owner);
  const std::string otherUser = makeFolder(prefix + "Others", owner);
  ASSERT_EQ(::chown(otherUser.c_str(), 65534, 65534), 0);
  const std::vector<std::string> kept = {
      "stelvane-print-" + otherOwner + "-Ended3",  // another goods database's
      prefix + "NoMark",                           // not made by the program
      prefix + "Ended45",                          // not mkdtemp's name
      "stelvane-print-mynotes",
      "stelvane-print-Ended6",  // the form of earlier versions: whose database is not known
  };
  makeFolder(kept[0], otherOwner);
  makeFolder(kept[1], "");
  makeFolder(kept[2], owner);
  makeFolder(kept[3], "");
  makeFolder(kept[4], "");
  makeFolder("not-stelvane-print-x", "");
  // As a running copy holds its folder.
  const int held = ::open(running.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  NextStart();
  ::close(held);
  std::vector<std::string> left = SpoolFolders();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  expected.push_back(prefix + "Others");
  expected.push_back(prefix + "Runnin");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(temp + "/" + name + "/job.pdf")) << name;
  EXPECT_TRUE(fs::exists(running + "/job.pdf"));
  EXPECT_TRUE(fs::exists(temp + "/not-stelvane-print-x/job.pdf"));
}

// Two program folders print through one service from one temporary folder.
// A run of the first killed after its counts were written and before its
// job was let go leaves that job to its own next start: a start of the
// second folder leaves it alone, and the first one's start lets it print,
// counted once.
TEST_F(PrintServiceKillTest, AStartOfAnotherProgramFolderLeavesAKilledRunsCountedJobAlone) {
  // On a machine so quick that the job was let go before the service was
  // stopped, the print is tried again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    fs::remove(server.QueueOutput(kQueue));
    const int firstJob = server.LastJobId() + 1;
    const int64_t before = TotalPrinted();
    const size_t offset = server.LogSize("access_log");
    RunningTool run = StartPrint(1);
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(server.WaitForLogLine("access_log", "Send-Document successful-ok", offset, 300, run.pid))
        << server.LogTail();
    // The job's release waits on the stopped service; its counts are
    // written meanwhile, and then the run is killed.
    server.Pause();
    bool counted = false;
    for (int waited = 0; waited < 60000 && !counted; waited += 20) {
      counted = TotalPrinted() > before;
      if (!counted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    End(run);
    server.Resume();
    bool held = false;
    for (const auto& [id, state] : server.JobStates()) held |= id >= firstJob && state == kJobHeld;
    if (!counted || !held) {
      NextStart();
      continue;
    }
    {
      testsupport::TempProgramDir other;
      NextStart();
    }
    for (const auto& [id, state] : server.JobStates()) {
      if (id >= firstJob) {
        EXPECT_EQ(state, kJobHeld) << "the other folder's start settled job " << id;
      }
    }
    NextStart();
    EXPECT_EQ(TotalPrinted() - before, kGoods);
    EXPECT_EQ(LabelsThatPrint(firstJob), kGoods);
    EXPECT_EQ(SpoolFolders(), std::vector<std::string>{});
    std::vector<goods::PrintJobRecord> records;
    platform::DatabaseConnection connection;
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    ASSERT_TRUE(goods::ReadPrintJobRecords(connection, &records));
    EXPECT_TRUE(records.empty());
    return;
  }
  FAIL() << "the job was let go before the service could be stopped, five times";
}

}  // namespace
