// A print into a PDF file and its counts stand or fall together: killed at
// any moment between its file being whole and its record being cleared, the
// next start leaves at the path either the earlier file with no count, or
// the new file with every count; a count write the goods database refuses
// keeps the earlier file and prints nothing. Only a regular file is ever
// written: a fifo, a socket, a device, a folder or a loop of links at the
// path is refused by name and left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "goods/goods_database.h"
#include "goods/list_queries.h"
#include "goods/print_job_records.h"
#include "label/label_settings.h"
#include "label/left_print_jobs.h"
#include "platform/dialogs.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"
#include "platform/text.h"
#include "support/cycling_tool.h"
#include "support/disk_faults.h"
#include "support/other_program.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/temp_program_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGoods = 30;  // goods rows of the sample database
const std::string kEarlier = "%PDF-1.4 an earlier print\n";

class PrintFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One label of 70 x 37 mm per page, so pages count labels.
    std::string bytes;
    for (const std::string line :
         {"[Labelparameter]", "printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00",
          "PrinBorder=0", "SelectPrinter=0", "codetype=12", "CheckDigit=1", "[ListPrinterSettings]",
          "Listtext=Dalitxt2", "Dalitxt2=条码,5,3,50,30,DejaVu Sans,10,0,0,0,400"})
      bytes += platform::Gbk(line) + "\r\n";
    testsupport::WriteFileBytes(program.SettingsPath(), bytes);
    folder = program.File("out");
    fs::create_directory(folder);
    out = folder + "/labels.pdf";
  }

  int64_t TotalPrinted() {
    platform::DatabaseConnection connection;
    EXPECT_TRUE(connection.OpenConnection(platform::SqliteConnectionText(program.DatabasePath(), 5000)));
    const auto totals = connection.RunQuery("select sum(cast(item_totalpri as integer)) from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }

  // The program starts again: it opens the goods database and settles what
  // earlier runs left; its records afterwards.
  std::vector<goods::PrintJobRecord> NextStart() {
    platform::DatabaseConnection connection;
    EXPECT_TRUE(goods::OpenGoodsDatabase(connection)) << platform::GbkToUtf8(connection.LastError());
    label::FinishLeftPrintJobs(connection);
    std::vector<goods::PrintJobRecord> records;
    EXPECT_TRUE(goods::ReadPrintJobRecords(connection, &records));
    return records;
  }

  std::vector<std::string> FilesInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  testsupport::TempProgramDir program;
  std::string folder, out;
};

// Waits until the run stops itself (true) or ends (false).
bool StoppedItself(const testsupport::RunningTool& run) {
  int status = 0;
  return ::waitpid(run.pid, &status, WUNTRACED) == run.pid && WIFSTOPPED(status);
}

void Kill(testsupport::RunningTool& run) {
  ::kill(run.pid, SIGKILL);
  int status = 0;
  ::waitpid(run.pid, &status, 0);
  ::close(run.out);
}

TEST_F(PrintFileTest, AKillBetweenTheWholeFileAndItsRecordLeavesTheFileAndTheCountsAgreeingAtTheNextStart) {
  const std::string tool = testsupport::ToolBesideTest("print_labels_pdf");
  if (!fs::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  struct Case {
    const char* moment;  // --stop-at
    bool placedAtStop;   // the new file is at the path when the print stops
    bool countedAtStop;  // and its counts, with its record, are in the database
    bool newFile;        // what the path holds, and so what is counted, after the next start
    bool byPrint;        // settled by the next print into the folder instead of a start
  };
  // Whole but not counted: nothing comes out. Counted, before or after the
  // rename: the new file comes out with its counts.
  const Case cases[] = {{"whole", false, false, false, false},
                        {"counted", false, true, true, false},
                        {"placed", true, true, true, false},
                        {"counted", false, true, true, true}};
  constexpr int kQuantity = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.moment) + (c.byPrint ? ", settled by a print" : ", settled by a start"));
    testsupport::WriteFileBytes(out, kEarlier);
    const int64_t before = TotalPrinted();
    testsupport::RunningTool run = testsupport::LaunchTool(
        tool, program.Path(), {"--out", out, "--quantity", std::to_string(kQuantity), "--stop-at", c.moment});
    ASSERT_GT(run.pid, 0);
    const bool stopped = StoppedItself(run);
    if (stopped) {
      EXPECT_EQ(testsupport::ReadFileBytes(out) != kEarlier, c.placedAtStop);
      EXPECT_EQ(TotalPrinted(), before + (c.countedAtStop ? kGoods * kQuantity : 0));
      platform::DatabaseConnection connection;
      ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
      std::vector<goods::PrintJobRecord> records;
      ASSERT_TRUE(goods::ReadPrintJobRecords(connection, &records));
      EXPECT_EQ(records.size(), c.countedAtStop ? 1u : 0u);
    }
    Kill(run);
    ASSERT_TRUE(stopped) << "the print never came to that moment";

    if (c.byPrint) {
      const testsupport::PdfPrintResult next = testsupport::PrintGoodsToPdf(folder + "/next.pdf", 1);
      EXPECT_EQ(next.outcome, label::PrintOutcome::Printed);
      EXPECT_EQ(testsupport::PdfPageCount(out), kGoods * kQuantity) << "the print did not settle it";
    }
    EXPECT_TRUE(NextStart().empty()) << "a record stayed";
    const int64_t nextLabels = c.byPrint ? kGoods : 0;
    if (c.newFile) {
      EXPECT_EQ(testsupport::PdfPageCount(out), kGoods * kQuantity);
      EXPECT_EQ(TotalPrinted(), before + kGoods * kQuantity + nextLabels);
    } else {
      EXPECT_TRUE(testsupport::ReadFileBytes(out) == kEarlier) << "the earlier file was replaced";
      EXPECT_EQ(TotalPrinted(), before + nextLabels);
    }
    // The next print into the folder leaves only the files.
    if (!c.byPrint) {
      const testsupport::PdfPrintResult next = testsupport::PrintGoodsToPdf(folder + "/next.pdf", 1);
      EXPECT_EQ(next.outcome, label::PrintOutcome::Printed);
    }
    EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"labels.pdf", "next.pdf"}));
    fs::remove(folder + "/next.pdf");
  }
}

// What takes the path's place between the counts and the rename (here a
// folder) is not replaced: the counted file waits beside it, the message
// says so, and once the path is free the next start puts it in place.
TEST_F(PrintFileTest, ACountedFileThatCannotTakeItsPlaceWaitsForTheNextStart) {
  const std::string tool = testsupport::ToolBesideTest("print_labels_pdf");
  if (!fs::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  testsupport::WriteFileBytes(out, kEarlier);
  const int64_t before = TotalPrinted();
  const std::string errors = program.File("errors.txt");
  testsupport::RunningTool run =
      testsupport::LaunchTool(tool, program.Path(), {"--out", out, "--stop-at", "counted"}, errors);
  ASSERT_GT(run.pid, 0);
  const bool stopped = StoppedItself(run);
  if (stopped) {
    fs::remove(out);
    fs::create_directory(out);
    ::kill(run.pid, SIGCONT);
  }
  int status = 0;
  ::waitpid(run.pid, &status, 0);
  ::close(run.out);
  ASSERT_TRUE(stopped) << "the print never came to that moment";
  const std::string message = testsupport::ReadFileBytes(errors);
  EXPECT_NE(message.find("打印数量已记录"), std::string::npos) << message;
  EXPECT_NE(message.find("程序下次启动时放到位"), std::string::npos) << message;
  EXPECT_NE(message.find(out), std::string::npos) << message;
  EXPECT_NE(message.find("a folder"), std::string::npos) << message;
  EXPECT_TRUE(fs::is_directory(out));
  EXPECT_EQ(TotalPrinted(), before + kGoods);
  EXPECT_EQ(NextStart().size(), 1u) << "the record went while the path is a folder";

  fs::remove(out);
  EXPECT_TRUE(NextStart().empty());
  EXPECT_EQ(testsupport::PdfPageCount(out), kGoods);
  EXPECT_EQ(TotalPrinted(), before + kGoods);
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"labels.pdf"});
}

// A record names the new file to move, so the settling moves only a new
// file of the program's own form, beside the path and named after it, whose
// writer is gone: any other record goes and moves nothing, and a file its
// writer still holds stays, with its record, until the writer ends.
TEST_F(PrintFileTest, ARecordMovesOnlyANewFileOfTheProgramWhoseWriterIsGone) {
  const std::string other = program.File("elsewhere");
  fs::create_directory(other);
  struct Case {
    const char* name;
    std::string part;  // the new file the record names, made with some bytes
    bool locked;       // its writer still runs
    bool moved;
  };
  const Case cases[] = {
      {"a file of another name", folder + "/notes.txt", false, false},
      {"the form, in another folder", other + "/.labels.pdf.stelvane-part-AbC123.tmp", false, false},
      {"the form, for another file", folder + "/.other.pdf.stelvane-part-AbC123.tmp", false, false},
      {"the form, its writer running", folder + "/.labels.pdf.stelvane-part-AbC123.tmp", true, false},
      {"the form, its writer gone", folder + "/.labels.pdf.stelvane-part-AbC123.tmp", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFileBytes(out, kEarlier);
    testsupport::WriteFileBytes(c.part, "%PDF-1.4 the new one\n");
    const int writer = ::open(c.part.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    if (c.locked) ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    {
      platform::DatabaseConnection connection;
      ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
      goods::PrintJobRecord record;
      record.tag = platform::Utf8ToGbk(c.part);
      record.file = platform::Utf8ToGbk(out);
      ASSERT_TRUE(goods::AddPrintJobRecord(connection, record)) << platform::GbkToUtf8(connection.LastError());
    }
    const std::vector<goods::PrintJobRecord> left = NextStart();
    ::close(writer);
    EXPECT_EQ(left.size(), c.locked ? 1u : 0u);
    EXPECT_EQ(testsupport::ReadFileBytes(out), c.moved ? "%PDF-1.4 the new one\n" : kEarlier);
    EXPECT_EQ(fs::exists(c.part), !c.moved);
    if (c.locked) EXPECT_TRUE(NextStart().empty()) << "the record of a writer gone stayed";
    fs::remove(c.part);
    fs::remove(out);
  }
}

// The goods database does not take the counts (another program holds a
// write on it through the count write, or its file is read-only): the
// earlier file stays, nothing is counted, and the message names the file,
// the goods database and the reason.
TEST_F(PrintFileTest, ACountWriteThatFailsKeepsTheEarlierFileAndNamesTheDatabase) {
  struct Case {
    const char* fault;
    const char* driverSays;
  };
  const Case cases[] = {{"another program holds a write", "locked"}, {"the file is read-only", "readonly"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    testsupport::WriteFileBytes(out, kEarlier);
    const int64_t before = TotalPrinted();
    testsupport::PdfPrintResult result;
    {
      std::unique_ptr<testsupport::OtherProgram> other;
      std::unique_ptr<testsupport::ReadOnlyFile> readOnly;
      if (std::string(c.driverSays) == "locked") {
        other = std::make_unique<testsupport::OtherProgram>(program.DatabasePath(),
                                                            testsupport::OtherProgram::Holds::Writing);
        ASSERT_TRUE(other->Holding());
      } else {
        readOnly = std::make_unique<testsupport::ReadOnlyFile>(program.DatabasePath());
        ASSERT_TRUE(readOnly->ok());
      }
      result = testsupport::PrintGoodsToPdf(out, 1);
    }
    EXPECT_EQ(result.outcome, label::PrintOutcome::NotCounted);
    ASSERT_EQ(result.messages.size(), 1u);
    const std::string message = platform::GbkToUtf8(result.messages[0]);
    EXPECT_NE(message.find("没有打印任何标签"), std::string::npos) << message;
    EXPECT_NE(message.find(out), std::string::npos) << message;
    EXPECT_NE(message.find(program.DatabasePath()), std::string::npos) << message;
    EXPECT_NE(message.find(c.driverSays), std::string::npos) << message;
    EXPECT_EQ(message.find("完成"), std::string::npos) << message;
    EXPECT_TRUE(testsupport::ReadFileBytes(out) == kEarlier) << "the earlier file was replaced";
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"labels.pdf"});
    EXPECT_TRUE(NextStart().empty());
    EXPECT_TRUE(testsupport::ReadFileBytes(out) == kEarlier) << "the earlier file was replaced";
  }
}

// A goods database that lacks the table of the records (it was held by
// another program when this run opened it) takes a print into a PDF file
// all the same: the table comes with the counts.
TEST_F(PrintFileTest, APrintIntoAFileIsCountedWhereTheRecordsTableIsMissing) {
  platform::DatabaseConnection connection;
  ASSERT_TRUE(connection.OpenConnection(platform::SqliteConnectionText(program.DatabasePath(), 5000)));
  ASSERT_TRUE(connection.ExecuteStatement("drop table if exists [tPrintFile]"));
  platform::ListView list;
  testsupport::AddPrintPageColumns(list);
  ASSERT_TRUE(goods::FillPrintList(connection, list, "", nullptr));
  const int quantityColumn = testsupport::PrintListColumn(list, "MainWinListVewe1", "打印数量");
  for (int row = 0; row < list.RowCount(); ++row) {
    list.SetRowChecked(row, true);
    list.SetCellText(row, quantityColumn, "1");
  }
  const int64_t before = TotalPrinted();
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider provider(&dialogs);
  platform::PrintSurface surface;
  surface.SetPdfOutput(out);
  label::LabelSettings& settings = label::ProgramLabelSettings();
  label::LoadLabelSettings(settings);
  settings.pageSetup.ShowPrinterDialog = false;
  EXPECT_EQ(label::PrintLabels(surface, list, &connection, settings), label::PrintOutcome::Printed);
  EXPECT_EQ(testsupport::PdfPageCount(out), kGoods);
  EXPECT_EQ(TotalPrinted(), before + kGoods);
  EXPECT_TRUE(NextStart().empty());
}

// What the path holds, to see that it stays as it was.
std::string Described(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISSOCK(st.st_mode)) return "socket";
  if (S_ISCHR(st.st_mode)) return "device " + std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
  if (S_ISDIR(st.st_mode)) return "folder";
  const std::string bytes = testsupport::ReadFileBytes(path);
  return "file of " + std::to_string(bytes.size()) + " bytes: " + bytes.substr(0, 12);
}

TEST_F(PrintFileTest, APathThatNamesNoRegularFileIsRefusedByNameAndLeftAsItWas) {
  struct Case {
    const char* name;
    std::function<bool()> make;      // puts it at the path
    std::vector<std::string> paths;  // what must stay as it was
    std::string reason;
  };
  const std::string a = folder + "/a.pdf", b = folder + "/b.pdf", c = folder + "/c.pdf";
  const auto link = [](const std::string& target, const std::string& at) {
    std::error_code error;
    fs::create_symlink(target, at, error);
    return !error;
  };
  int socketFd = -1;
  std::vector<Case> cases = {
      {"fifo", [&] { return ::mkfifo(out.c_str(), 0644) == 0; }, {out}, "a fifo"},
      {"folder", [&] { return fs::create_directory(out); }, {out}, "a folder"},
      {"socket",
       [&] {
         socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", out.c_str());
         return ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
       },
       {out},
       "a socket"},
      {"link to a fifo", [&] { return ::mkfifo(a.c_str(), 0644) == 0 && link(a, out); }, {out, a}, "a fifo"},
      {"link to itself", [&] { return link("labels.pdf", out); }, {out}, "Too many levels"},
      {"two links in a loop", [&] { return link(a, out) && link(out, a); }, {out, a}, "Too many levels"},
      {"three links in a loop", [&] { return link(a, out) && link(b, a) && link(out, b); }, {out, a, b}, "Too many levels"},
      {"41 links", [&] {
         bool made = link("chain40", out);
         for (int i = 40; i > 0 && made; --i) made = link("chain" + std::to_string(i - 1), folder + "/chain" + std::to_string(i));
         testsupport::WriteFileBytes(folder + "/chain0", kEarlier);
         return made;
       },
       {out, folder + "/chain40", folder + "/chain0"}, "Too many levels"},
  };
  // A device of the test's own (as root only), never one the system uses.
  if (::geteuid() == 0)
    cases.push_back({"link to a device",
                     [&] { return ::mknod(c.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && link(c, out); },
                     {out, c},
                     "a device"});
  const int64_t before = TotalPrinted();
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove_all(folder);
    fs::create_directory(folder);
    ASSERT_TRUE(k.make());
    std::vector<std::string> was;
    for (const std::string& path : k.paths) was.push_back(Described(path));
    const std::vector<std::string> files = FilesInFolder();

    const testsupport::PdfPrintResult result = testsupport::PrintGoodsToPdf(out, 1);
    EXPECT_EQ(result.outcome, label::PrintOutcome::NotWritten);
    ASSERT_EQ(result.messages.size(), 1u);
    const std::string message = platform::GbkToUtf8(result.messages[0]);
    EXPECT_NE(message.find("没有打印任何标签"), std::string::npos) << message;
    EXPECT_NE(message.find(k.reason), std::string::npos) << message;
    EXPECT_NE(message.find(folder + "/"), std::string::npos) << message;
    for (size_t i = 0; i < k.paths.size(); ++i) EXPECT_EQ(Described(k.paths[i]), was[i]) << k.paths[i];
    EXPECT_EQ(FilesInFolder(), files);
    EXPECT_EQ(TotalPrinted(), before);
    if (socketFd >= 0) ::close(socketFd);
    socketFd = -1;
  }
}

}  // namespace
