// The print job through a real print service: a cupsd of the test's own with
// label printer queues that write what a printer would get to a file. A job
// is printed, and its labels counted, only when the service took it; every
// label it drew comes out once, whole, whatever page options the queue or the
// printer dialog hold; and what the queue wrote is read back label by label.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/user_columns.h"
#include "label/print_job.h"
#include "page_readback.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/print_surface.h"
#include "platform/printer_dialog.h"
#include "platform/text.h"
#include "label/left_print_jobs.h"
#include "support/cups_server.h"
#include "support/disk_faults.h"
#include "support/other_program.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"
#include "support/temp_program_dir.h"

namespace {

using label::PrintOutcome;
using platform::Gbk;
using platform::GbkToUtf8;
using testsupport::CupsServer;
using testsupport::TempProgramDir;
namespace fs = std::filesystem;

constexpr const char* kQueue = "Labels";
constexpr int kJobCompleted = 9;  // IPP job-state
constexpr int kJobPending = 3;

// The printer dialog, answered as a user would while something happens: the
// queue goes, the service stops, options are chosen.
class ActingDialogs : public platform::ScriptedDialogs {
 public:
  std::function<void(platform::PrinterChoice&)> whileOpen;
  platform::PrinterChoice PrinterDialog(const platform::PrinterRequest& request) override {
    shown.push_back({"printer", {}, {}});
    platform::PrinterChoice choice;
    choice.accepted = true;
    choice.queue = request.queue;
    if (whileOpen) whileOpen(choice);
    return choice;
  }
};

// The program's own printer dialog, whose print button is pressed once the
// service's queues fill it, with what it offers first.
class OwnDialogs : public platform::ScriptedDialogs {
 public:
  std::string resolutionShown;  // what it offered first
  platform::PrinterChoice PrinterDialog(const platform::PrinterRequest& request) override {
    shown.push_back({"printer", {}, {}});
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || dialog->objectName() != "printerDialog") return;
      auto* queues = dialog->findChild<QTreeWidget*>("queues");
      if (!queues || queues->topLevelItemCount() == 0) return;
      look.stop();
      resolutionShown = dialog->findChild<QComboBox*>("resolution")->currentText().toStdString();
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    look.start(50);
    return platform::RunPrinterDialog(request, nullptr);
  }
};

class PrintServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = CupsServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.AddQueue(kQueue)) << server.LogTail();
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection)) << GbkToUtf8(connection.LastError());
    testsupport::AddPrintPageColumns(list);
    int userColumns = 0;
    goods::AddPrintListUserColumns(list, &userColumns);
    ASSERT_TRUE(goods::FillPrintList(connection, list, "", nullptr));
    ASSERT_EQ(list.RowCount(), 30);
    LabelPrinterSettings(false);
    surface = std::make_unique<platform::PrintSurface>();
    UseQueue(kQueue);
  }

  // A label printer with 70 x 37 mm labels, each with its goods' barcode
  // (EAN-13, or the symbology given).
  void LabelPrinterSettings(bool dialog, const std::string& codetype = "12") {
    std::string bytes;
    for (const std::string& line : std::vector<std::string>{
             "[Labelparameter]", "printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00",
             "PrinBorder=0", dialog ? "SelectPrinter=1" : "SelectPrinter=0", "codetype=" + codetype, "CheckDigit=1",
             "[ListPrinterSettings]", "Listtext=Dalitxt2", "Dalitxt2=条码,5,3,50,30,DejaVu Sans,10,0,0,0,400"})
      bytes += Gbk(line) + "\r\n";
    testsupport::WriteFileBytes(program.SettingsPath(), bytes);
  }

  // The queue the next print goes to.
  void UseQueue(const std::string& queue) { surface->SetPrinterName(queue); }

  int Column(const char* key, const char* title) { return testsupport::PrintListColumn(list, key, title); }

  // The first rows marked, each for quantity labels.
  void Mark(int rows, int quantity) {
    const int quantityColumn = Column("MainWinListVewe1", "打印数量");
    for (int row = 0; row < list.RowCount(); ++row) {
      list.SetRowChecked(row, row < rows);
      list.SetCellText(row, quantityColumn, std::to_string(quantity));
    }
  }

  // The barcodes the marked rows ask for, each as often as its quantity.
  std::vector<std::string> Expected(int rows, int quantity) {
    const int barcode = Column("MainWinListVewe4", "条码");
    std::vector<std::string> codes;
    for (int row = 0; row < rows; ++row)
      for (int i = 0; i < quantity; ++i) codes.push_back(GbkToUtf8(list.CellText(row, barcode)));
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  PrintOutcome Print(platform::ScriptedDialogs& provider) {
    platform::ScopedDialogProvider scoped(&provider);
    label::LabelSettings settings;
    const PrintOutcome outcome = label::PrintLabels(*surface, list, &connection, settings);
    messages.clear();
    for (const auto& shown : provider.shown)
      if (shown.kind == "message") messages.push_back(GbkToUtf8(shown.text));
    return outcome;
  }

  int64_t TotalPrinted() {
    const auto totals = connection.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }

  std::vector<std::string> ShownCounts() { return testsupport::ShownPrintCounts(list); }

  bool AnyMessageHas(const std::string& part) const {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(part) != std::string::npos; });
  }

  // The labels in a PDF the queue wrote, read back page by page, sorted;
  // the pages' sizes in sizes.
  static std::vector<std::string> ReadBack(const std::string& pdf, std::vector<testsupport::PageSize>* sizes) {
    constexpr int kDpi = 200;
    *sizes = testsupport::PdfPageSizes(pdf);
    std::vector<std::string> codes;
    for (int page = 1; page <= static_cast<int>(sizes->size()); ++page) {
      const QImage image = testsupport::RenderPdfPage(pdf, page, kDpi);
      if (page == 1) testsupport::SaveForInspection(image, "print_service_first_page");
      const labeltest::PageReadback labels(image, kDpi);
      for (const std::string& code : labels.Codes()) codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }

  // A job the service took and ended: each of its pages is one whole label
  // of 70 x 37 mm, upright, and the labels are those the rows asked for.
  void ExpectQueueGot(const std::string& queue, int jobId, int rows, int quantity) {
    ASSERT_GT(jobId, 0);
    ASSERT_EQ(server.WaitForJob(jobId), kJobCompleted) << server.LogTail();
    std::vector<testsupport::PageSize> sizes;
    const std::vector<std::string> codes = ReadBack(server.QueueOutput(queue), &sizes);
    EXPECT_EQ(sizes.size(), static_cast<size_t>(rows * quantity));
    // The service states a label size in whole points (0.35 mm).
    for (const testsupport::PageSize& size : sizes) {
      EXPECT_NEAR(size.widthMm, 70, 0.4);
      EXPECT_NEAR(size.heightMm, 37, 0.4);
    }
    EXPECT_EQ(codes, Expected(rows, quantity));
  }

  // Nothing printed, nothing counted, and the user was told which printer
  // did not take the job.
  void ExpectNothingPrinted(PrintOutcome outcome, int64_t totalBefore, const std::vector<std::string>& shownBefore) {
    EXPECT_NE(outcome, PrintOutcome::Printed);
    EXPECT_EQ(TotalPrinted(), totalBefore);
    EXPECT_EQ(ShownCounts(), shownBefore);
    EXPECT_FALSE(AnyMessageHas("完成")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyMessageHas("没有打印任何标签")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyMessageHas(kQueue)) << ::testing::PrintToString(messages);
    EXPECT_FALSE(fs::exists(server.QueueOutput(kQueue)));
  }

  // The one message of a job the service took: the labels were handed to
  // it, as that job on that printer; it does not say they were printed.
  void ExpectHandedOver(const std::string& queue, int jobId) {
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("已交给打印服务"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(queue), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(std::to_string(jobId)), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("完成"), std::string::npos) << messages[0];
  }

  TempProgramDir program;
  CupsServer server;
  platform::DatabaseConnection connection;
  platform::ListView list;
  std::unique_ptr<platform::PrintSurface> surface;
  std::vector<std::string> messages;  // UTF-8, of the last print
};

TEST_F(PrintServiceTest, AnAcceptedJobGetsAJobIdAndEveryLabelItCounts) {
  Mark(30, 1);
  const int64_t before = TotalPrinted();
  platform::ScriptedDialogs dialogs;
  ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
  const int jobId = surface->LastDocument().jobId;
  ExpectHandedOver(kQueue, jobId);
  EXPECT_EQ(jobId, server.LastJobId());
  EXPECT_EQ(server.JobCount(), 1);
  EXPECT_FALSE(surface->LastDocument().waiting);
  ExpectQueueGot(kQueue, jobId, 30, 1);
  EXPECT_EQ(TotalPrinted() - before, 30);
}

TEST_F(PrintServiceTest, AQueueThatRejectsJobsPrintsAndCountsNothing) {
  ASSERT_TRUE(server.Run(std::string("cupsreject ") + kQueue));
  Mark(30, 1);
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = ShownCounts();
  platform::ScriptedDialogs dialogs;
  ExpectNothingPrinted(Print(dialogs), before, shownBefore);
  EXPECT_TRUE(AnyMessageHas("not accepting jobs")) << ::testing::PrintToString(messages);
  EXPECT_EQ(server.JobCount(), 0);
}

TEST_F(PrintServiceTest, AQueueDeletedWhileTheDialogIsOpenPrintsAndCountsNothing) {
  LabelPrinterSettings(true);
  Mark(30, 1);
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = ShownCounts();
  ActingDialogs dialogs;
  dialogs.whileOpen = [&](platform::PrinterChoice&) { ASSERT_TRUE(server.Run(std::string("lpadmin -x ") + kQueue)); };
  ExpectNothingPrinted(Print(dialogs), before, shownBefore);
  EXPECT_TRUE(AnyMessageHas("does not exist")) << ::testing::PrintToString(messages);
}

TEST_F(PrintServiceTest, AServiceStoppedWhileTheDialogIsOpenPrintsAndCountsNothing) {
  LabelPrinterSettings(true);
  Mark(30, 1);
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = ShownCounts();
  ActingDialogs dialogs;
  dialogs.whileOpen = [&](platform::PrinterChoice&) { server.Stop(); };
  ExpectNothingPrinted(Print(dialogs), before, shownBefore);
}

TEST_F(PrintServiceTest, AServiceStoppedBeforePrintingWithTheDialogOffPrintsAndCountsNothing) {
  server.Stop();
  Mark(30, 1);
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = ShownCounts();
  platform::ScriptedDialogs dialogs;
  ExpectNothingPrinted(Print(dialogs), before, shownBefore);
}

// With no print service at all only printing into a file is offered, and
// with the dialog off the job cannot start: the user hears that no label
// was printed, not that some were not.
TEST_F(PrintServiceTest, WithNoPrintServiceTheMessageSaysNoLabelWasPrinted) {
  server.Stop();
  surface = std::make_unique<platform::PrintSurface>();  // finds no printer
  Mark(30, 1);
  const int64_t before = TotalPrinted();
  platform::ScriptedDialogs dialogs;
  EXPECT_EQ(Print(dialogs), PrintOutcome::Failed);
  EXPECT_EQ(messages, std::vector<std::string>{"打印机出错，没有打印任何标签！"});
  EXPECT_EQ(TotalPrinted(), before);
}

// A paused queue still takes jobs: the labels are counted, and the user
// hears that they wait in the queue. They print once the queue goes on.
TEST_F(PrintServiceTest, APausedQueueTakesTheJobCountsItAndSaysItWaits) {
  ASSERT_TRUE(server.Run(std::string("cupsdisable ") + kQueue));
  Mark(3, 1);
  const int64_t before = TotalPrinted();
  platform::ScriptedDialogs dialogs;
  ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
  EXPECT_EQ(TotalPrinted() - before, 3);
  EXPECT_FALSE(AnyMessageHas("完成")) << ::testing::PrintToString(messages);
  EXPECT_TRUE(AnyMessageHas("等待")) << ::testing::PrintToString(messages);
  EXPECT_TRUE(AnyMessageHas(kQueue)) << ::testing::PrintToString(messages);
  const int jobId = server.LastJobId();
  ASSERT_GT(jobId, 0);
  EXPECT_EQ(server.JobState(jobId), kJobPending);
  EXPECT_FALSE(fs::exists(server.QueueOutput(kQueue)));

  ASSERT_TRUE(server.Run(std::string("cupsenable ") + kQueue));
  ExpectQueueGot(kQueue, jobId, 3, 1);
}

// Page sets, page ranges, pages per sheet, scaling, mirroring, turning and
// copies never reach the queue: saved as the user's defaults for the queue,
// set as the queue's own defaults, or chosen in the printer dialog, every
// label still comes out once, whole, and is counted once.
TEST_F(PrintServiceTest, PageOptionsOfTheQueueOrTheDialogLeaveEveryLabelWholeAndCountedOnce) {
  struct Case {
    const char* queue;
    std::string setUp;                       // a command run on the service first, or with "saved:" options saved
    std::function<void(platform::PrinterChoice&)> dialog;  // what the dialog chose, when shown
  };
  const std::vector<Case> cases = {
      {"Saved", "saved:page-set=odd number-up=2 fit-to-page=true copies=2", {}},
      {"Defaults",
       "lpadmin -p Defaults -o page-set-default=odd -o number-up-default=2 -o page-ranges-default=1-2 "
       "-o mirror-default=true",
       {}},
      {"Dialog", "",
       [](platform::PrinterChoice& choice) {
         choice.options = {{"page-set", "odd"},   {"number-up", "2"}, {"number-up-layout", "btlr"},
                           {"page-ranges", "2-3"}, {"fit-to-page", "true"}, {"mirror", "true"},
                           {"orientation-requested", "4"}, {"copies", "2"}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    ASSERT_TRUE(server.AddQueue(c.queue)) << server.LogTail();
    if (c.setUp.rfind("saved:", 0) == 0) {
      ASSERT_TRUE(server.SaveQueueOptions(c.queue, c.setUp.substr(6)));
    } else if (!c.setUp.empty()) {
      ASSERT_TRUE(server.Run(c.setUp)) << server.LogTail();
    }
    LabelPrinterSettings(static_cast<bool>(c.dialog));
    UseQueue(c.queue);
    Mark(9, 1);
    const int64_t before = TotalPrinted();
    ActingDialogs dialogs;
    dialogs.whileOpen = c.dialog;
    ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
    EXPECT_EQ(TotalPrinted() - before, 9);
    ExpectQueueGot(c.queue, server.LastJobId(), 9, 1);
  }
}

// What tunes the printer reaches the queue as chosen in the dialog's
// properties: darkness, speed, media type, resolution, media source.
TEST_F(PrintServiceTest, TuningOptionsReachTheQueueAsChosen) {
  LabelPrinterSettings(true);
  Mark(2, 1);
  ActingDialogs dialogs;
  dialogs.whileOpen = [](platform::PrinterChoice& choice) {
    choice.options = {{"Darkness", "30"},   {"PrintSpeed", "2"},  {"MediaType", "Continuous"},
                      {"Resolution", "300dpi"}, {"InputSlot", "Tray"}};
  };
  ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
  const int jobId = server.LastJobId();
  ASSERT_GT(jobId, 0);
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"Darkness", "30"}, {"PrintSpeed", "2"}, {"MediaType", "Continuous"}, {"Resolution", "300dpi"},
           {"InputSlot", "Tray"}})
    EXPECT_EQ(server.JobAttribute(jobId, name), value) << name;
  ExpectQueueGot(kQueue, jobId, 2, 1);
}

// A label printer prints in dots of its own resolution, and a symbol whose
// narrowest bar is under what readers read there reads as nothing or as
// other data. Once the
// document has started on a queue (the dialog may choose it), the rows are
// checked at the queue's resolution before anything is drawn: a serial
// number in Code 128 that 600 dpi keeps apart but 203 dpi does not is
// refused by row on the 203 dpi queue, with no job made and nothing
// counted, and prints on a queue of 600 dpi.
TEST_F(PrintServiceTest, ARowTooDenseForTheQueuesResolutionIsRefusedOnThatQueueOnly) {
  constexpr const char* kFineQueue = "FineLabels";
  ASSERT_TRUE(server.AddQueue(kFineQueue)) << server.LogTail();
  ASSERT_TRUE(server.Run(std::string("lpadmin -p ") + kFineQueue + " -o Resolution=600dpi")) << server.LogTail();
  // Code 128 B of 30 characters: 365 modules of 0.137 mm in the 50 mm box,
  // 3.2 dots of 600 dpi and 1.1 of 203 dpi.
  const std::string serial = "SN-0123456789-ABCDEFGHIJ-01234";
  ASSERT_EQ(serial.size(), 30u);
  const int nameColumn = Column("MainWinListVewe3", "品名");
  list.SetCellText(0, Column("MainWinListVewe4", "条码"), serial);
  const std::string refusal = "第1行[" + GbkToUtf8(list.CellText(0, nameColumn)) + "] " + serial +
                              "：条码框太短，放不下这些数据，条码的线条会连在一起，无法扫描";
  for (const bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "dialog on" : "dialog off");
    LabelPrinterSettings(dialog, "8");
    Mark(1, 1);
    const int64_t before = TotalPrinted();
    const std::vector<std::string> shownBefore = ShownCounts();
    const int jobsBefore = server.JobCount();
    surface = std::make_unique<platform::PrintSurface>();
    UseQueue(kQueue);
    ActingDialogs coarse;
    EXPECT_EQ(Print(coarse), PrintOutcome::BarcodeRefused) << ::testing::PrintToString(messages);
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("没有打印任何标签"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("\r\n" + refusal), std::string::npos) << messages[0];
    EXPECT_EQ(coarse.shown.size(), dialog ? 2u : 1u);
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(ShownCounts(), shownBefore);
    EXPECT_EQ(server.JobCount(), jobsBefore);
    EXPECT_FALSE(surface->LastDocument().held);
    EXPECT_FALSE(fs::exists(server.QueueOutput(kQueue)));

    surface = std::make_unique<platform::PrintSurface>();
    UseQueue(kFineQueue);
    ActingDialogs fine;
    ASSERT_EQ(Print(fine), PrintOutcome::Printed) << ::testing::PrintToString(messages);
    const int jobId = surface->LastDocument().jobId;
    ExpectHandedOver(kFineQueue, jobId);
    ASSERT_EQ(server.WaitForJob(jobId), kJobCompleted) << server.LogTail();
    EXPECT_EQ(TotalPrinted() - before, 1);
    const QImage label = testsupport::RenderPdfPage(server.QueueOutput(kFineQueue), 1, 600);
    testsupport::SaveForInspection(label, "print_service_fine_queue");
    EXPECT_EQ(testsupport::ReadBarcode(label, "Code128").text, serial);
  }
}

// A resolution saved for the queue (lpoptions) is the one its jobs print
// at and the one the rows are checked at: 203 dpi saved for a queue whose
// printer prints at 600 by default refuses the row too dense for 203 dpi,
// with the printer dialog off and with the program's own dialog, which
// offers the saved one first.
TEST_F(PrintServiceTest, ASavedResolutionOf203DpiRefusesARowTooDenseForIt) {
  constexpr const char* kFineQueue = "FineLabels";
  ASSERT_TRUE(server.AddQueue(kFineQueue)) << server.LogTail();
  ASSERT_TRUE(server.Run(std::string("lpadmin -p ") + kFineQueue + " -o Resolution=600dpi")) << server.LogTail();
  ASSERT_TRUE(server.SaveQueueOptions(kFineQueue, "Resolution=203dpi"));
  const platform::QueueResolution found = platform::FindQueueResolution(kFineQueue);
  EXPECT_TRUE(found.answered) << found.answer.reason;
  EXPECT_EQ(found.dpi, 203);
  // Readable at the queue's 600 dpi, too dense at the 203 saved for it.
  const std::string serial = "SN-0123456789-ABCDEFGHIJ-01234";
  const int nameColumn = Column("MainWinListVewe3", "品名");
  list.SetCellText(0, Column("MainWinListVewe4", "条码"), serial);
  const std::string refusal = "第1行[" + GbkToUtf8(list.CellText(0, nameColumn)) + "] " + serial +
                              "：条码框太短，放不下这些数据，条码的线条会连在一起，无法扫描";
  for (const bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "dialog on" : "dialog off");
    LabelPrinterSettings(dialog, "8");
    Mark(1, 1);
    const int64_t before = TotalPrinted();
    const int jobsBefore = server.JobCount();
    surface = std::make_unique<platform::PrintSurface>();
    UseQueue(kFineQueue);
    OwnDialogs dialogs;
    EXPECT_EQ(Print(dialogs), PrintOutcome::BarcodeRefused) << ::testing::PrintToString(messages);
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("\r\n" + refusal), std::string::npos) << messages[0];
    if (dialog) {
      EXPECT_NE(dialogs.resolutionShown.find("203dpi"), std::string::npos) << dialogs.resolutionShown;
    }
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(server.JobCount(), jobsBefore);
    EXPECT_FALSE(fs::exists(server.QueueOutput(kFineQueue)));
  }
}

// The service stops answering while the printer dialog is open: the
// question for the chosen queue's resolution ends within the time limit,
// as every other question to a silent service does, before any job could
// be made: nothing is printed or counted, and no job is left to cancel.
TEST_F(PrintServiceTest, AServiceSilentOnTheChosenQueuesResolutionEndsThePrintWithinTheLimit) {
  LabelPrinterSettings(true);
  Mark(3, 1);
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = ShownCounts();
  const int jobsBefore = server.JobCount();
  ActingDialogs dialogs;
  dialogs.whileOpen = [&](platform::PrinterChoice&) { server.Pause(); };
  const auto start = std::chrono::steady_clock::now();
  const PrintOutcome outcome = Print(dialogs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  server.Resume();
  EXPECT_LT(seconds, 50) << "the print waited on the service for " << seconds << " s";
  EXPECT_EQ(outcome, PrintOutcome::NotAccepted);
  ExpectNothingPrinted(outcome, before, shownBefore);
  EXPECT_TRUE(AnyMessageHas("没有应答")) << ::testing::PrintToString(messages);
  EXPECT_FALSE(AnyMessageHas("仍挂起")) << ::testing::PrintToString(messages);
  EXPECT_FALSE(surface->LastDocument().jobLeft);
  EXPECT_EQ(server.JobCount(), jobsBefore);
}

// The resolution a queue prints at, as the service states it: its driver's
// default or the one set for the queue, for a class the lowest of its
// printers', none for a queue the service does not know. A service that is
// gone does not answer.
TEST_F(PrintServiceTest, AQueuesResolutionIsTheOneTheServiceStates) {
  for (const auto& [queue, resolution] : {std::pair{"Fine", "600dpi"}, std::pair{"Medium", "300dpi"}}) {
    ASSERT_TRUE(server.AddQueue(queue)) << server.LogTail();
    ASSERT_TRUE(server.Run(std::string("lpadmin -p ") + queue + " -o Resolution=" + resolution)) << server.LogTail();
    ASSERT_TRUE(server.Run(std::string("lpadmin -p ") + queue + " -c Shelf")) << server.LogTail();
  }
  const std::vector<std::pair<std::string, double>> cases = {
      {kQueue, 203}, {"Labels/tuned", 203}, {"Fine", 600}, {"Medium", 300}, {"Shelf", 300}, {"Nowhere", 0}};
  for (const auto& [queue, dpi] : cases) {
    const platform::QueueResolution found = platform::FindQueueResolution(queue);
    EXPECT_TRUE(found.answered) << queue << ": " << found.answer.reason;
    EXPECT_EQ(found.dpi, dpi) << queue;
  }
  server.Stop();
  const platform::QueueResolution gone = platform::FindQueueResolution(kQueue);
  EXPECT_FALSE(gone.answered);
  EXPECT_TRUE(gone.answer.unreachable);
  EXPECT_EQ(gone.dpi, 0);
}

// The command-line tool prints through the service to the queue it is
// given, says which job the service made, and ends with status 1, counting
// nothing, when the service takes no job.
TEST_F(PrintServiceTest, TheToolPrintsToAQueueAndSaysTheJobId) {
  const std::string tool = fs::read_symlink("/proc/self/exe").parent_path().string() + "/print_labels_pdf";
  if (!fs::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  const std::string command = "timeout 300 " + tool + " --program-dir " + testsupport::Quoted(program.Path()) +
                              " --printer " + kQueue + " --quantity 1 2>&1; echo \"exit $?\"";
  const int64_t before = TotalPrinted();
  std::string output = testsupport::CommandOutput(command);
  EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
  const int jobId = server.LastJobId();
  ASSERT_GT(jobId, 0) << output;
  EXPECT_NE(output.find("job " + std::to_string(jobId) + " "), std::string::npos) << output;
  EXPECT_EQ(TotalPrinted() - before, 30);
  ExpectQueueGot(kQueue, jobId, 30, 1);

  ASSERT_TRUE(server.Run(std::string("cupsreject ") + kQueue));
  output = testsupport::CommandOutput(command);
  EXPECT_NE(output.find("exit 1"), std::string::npos) << output;
  EXPECT_NE(output.find("not accepting jobs"), std::string::npos) << output;
  EXPECT_EQ(TotalPrinted() - before, 30);
  EXPECT_EQ(server.LastJobId(), jobId);
}

// With the dialog off and no queue named, the job goes to the default
// printer, or, when the service has none, nowhere: it is never handed to
// whichever queue happens to be listed first.
TEST_F(PrintServiceTest, WithTheDialogOffTheJobGoesToTheDefaultPrinterOrNowhere) {
  ASSERT_TRUE(server.AddQueue("Another")) << server.LogTail();  // listed before Labels
  ASSERT_TRUE(server.AddQueue("Zebra")) << server.LogTail();
  Mark(3, 1);
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = ShownCounts();
  platform::ScriptedDialogs none;
  surface = std::make_unique<platform::PrintSurface>();
  EXPECT_NE(Print(none), PrintOutcome::Printed);
  EXPECT_EQ(server.JobCount(), 0);
  EXPECT_EQ(TotalPrinted(), before);
  EXPECT_EQ(ShownCounts(), shownBefore);
  EXPECT_TRUE(AnyMessageHas("默认打印机")) << ::testing::PrintToString(messages);
  EXPECT_TRUE(AnyMessageHas("没有打印任何标签")) << ::testing::PrintToString(messages);

  ASSERT_TRUE(server.SetDefault("Zebra"));
  platform::ScriptedDialogs dialogs;
  surface = std::make_unique<platform::PrintSurface>();
  ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
  const int jobId = server.LastJobId();
  ExpectHandedOver("Zebra", jobId);
  EXPECT_NE(server.JobAttribute(jobId, "job-printer-uri").find("/Zebra"), std::string::npos);
  EXPECT_EQ(TotalPrinted() - before, 3);
  ExpectQueueGot("Zebra", jobId, 3, 1);
}

// A queue that the service does not know is never replaced by another one,
// not even by the default printer: nothing prints, nothing is counted, and
// the tool ends with status 1. The tool prints as the program does with the
// dialog off, whatever Settings.ini says of the dialog.
TEST_F(PrintServiceTest, TheToolPrintsToNoOtherQueueThanTheOneNamed) {
  const std::string tool = fs::read_symlink("/proc/self/exe").parent_path().string() + "/print_labels_pdf";
  if (!fs::exists(tool)) GTEST_SKIP() << "build print_labels_pdf to run this test";
  ASSERT_TRUE(server.SetDefault(kQueue));
  for (const bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "SelectPrinter=1" : "SelectPrinter=0");
    LabelPrinterSettings(dialog);
    const int64_t before = TotalPrinted();
    const std::string output = testsupport::CommandOutput(
        "timeout 300 " + tool + " --program-dir " + testsupport::Quoted(program.Path()) +
        " --printer NOSUCHQ --quantity 1 2>&1; echo \"exit $?\"");
    EXPECT_NE(output.find("exit 1"), std::string::npos) << output;
    EXPECT_NE(output.find("NOSUCHQ"), std::string::npos) << output;
    EXPECT_NE(output.find("没有打印任何标签"), std::string::npos) << output;
    EXPECT_EQ(server.JobCount(), 0);
    EXPECT_EQ(TotalPrinted(), before);
  }
}

// Once a queue has taken the job, the program cannot know whether labels
// came out: the message says they were handed to the service, as which job,
// also when the queue's device fails afterwards.
TEST_F(PrintServiceTest, AQueueWhoseDeviceFailsGetsTheSameHandedOverMessage) {
  for (const auto& [queue, device] : std::vector<std::pair<std::string, std::string>>{
           {"NoFolder", "file:///no/such/folder/labels.pdf"}, {"ClosedPort", "ipp://127.0.0.1:9/ipp/print"}}) {
    SCOPED_TRACE(queue);
    ASSERT_TRUE(server.Run("lpadmin -p " + queue + " -E -v " + device + " -P " + std::string(STELVANE_SOURCE_DIR) +
                           "/tests/support/cups/label_pdf_printer.ppd"))
        << server.LogTail();
    UseQueue(queue);
    Mark(2, 1);
    const int64_t before = TotalPrinted();
    platform::ScriptedDialogs dialogs;
    ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
    ExpectHandedOver(queue, surface->LastDocument().jobId);
    EXPECT_EQ(TotalPrinted() - before, 2);
  }
}

// A class prints when one of its members can: when every member is paused,
// the job waits, and the message says so.
TEST_F(PrintServiceTest, AClassWhoseMembersArePausedSaysTheJobWaits) {
  ASSERT_TRUE(server.AddQueue("Member")) << server.LogTail();
  ASSERT_TRUE(server.Run("lpadmin -p Member -c Shelf")) << server.LogTail();
  ASSERT_TRUE(server.Run("cupsenable Shelf") && server.Run("cupsaccept Shelf")) << server.LogTail();
  ASSERT_TRUE(server.Run("cupsdisable Member")) << server.LogTail();
  UseQueue("Shelf");
  Mark(2, 1);
  const int64_t before = TotalPrinted();
  platform::ScriptedDialogs dialogs;
  ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
  EXPECT_EQ(TotalPrinted() - before, 2);
  EXPECT_TRUE(AnyMessageHas("等待")) << ::testing::PrintToString(messages);
  EXPECT_FALSE(AnyMessageHas("完成")) << ::testing::PrintToString(messages);

  ASSERT_TRUE(server.Run("cupsenable Member")) << server.LogTail();
  ExpectQueueGot("Member", server.LastJobId(), 2, 1);
}

// Counts that the goods database does not take cancel the job: no label
// prints and none is counted, and the message says both.
TEST_F(PrintServiceTest, CountsTheDatabaseDoesNotTakeCancelTheJob) {
  struct Case {
    const char* fault;
    std::function<void()> arrange;
  };
  std::unique_ptr<testsupport::OtherProgram> other;
  std::unique_ptr<testsupport::ReadOnlyFile> readOnly;
  const Case cases[] = {
      {"another program holds the database",
       [&] { other = std::make_unique<testsupport::OtherProgram>(program.DatabasePath()); }},
      {"the database is read-only",
       [&] {
         connection.Close();
         readOnly = std::make_unique<testsupport::ReadOnlyFile>(program.DatabasePath());
         ASSERT_TRUE(readOnly->ok());
         ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove(server.QueueOutput(kQueue));
    Mark(3, 1);
    const int64_t before = TotalPrinted();
    const std::vector<std::string> shownBefore = ShownCounts();
    const int jobsBefore = server.JobCount();
    c.arrange();
    platform::ScriptedDialogs dialogs;
    EXPECT_NE(Print(dialogs), PrintOutcome::Printed);
    other.reset();
    readOnly.reset();
    EXPECT_TRUE(AnyMessageHas("没有打印任何标签")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyMessageHas("打印数量也没有记录")) << ::testing::PrintToString(messages);
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(ShownCounts(), shownBefore);
    // The job the service made is cancelled, and prints nothing.
    EXPECT_EQ(server.JobCount(), jobsBefore + 1);
    EXPECT_EQ(server.WaitForJob(server.LastJobId()), 7);
    EXPECT_FALSE(fs::exists(server.QueueOutput(kQueue)));
  }
}

// A count whose goods row went meanwhile is named in the message; the job
// itself, with every label, was handed to the service and prints.
TEST_F(PrintServiceTest, ACountWhoseGoodsRowWentIsNamedAndTheJobIsHandedOver) {
  Mark(3, 1);
  const std::string gone = list.CellText(0, Column("MainWinListVewe13", "商品编号"));
  ASSERT_TRUE(connection.ExecuteStatement("delete from tGoods where item_no='" + gone + "'"));
  const int64_t before = TotalPrinted();
  platform::ScriptedDialogs dialogs;
  ASSERT_EQ(Print(dialogs), PrintOutcome::CountsNotRecorded) << ::testing::PrintToString(messages);
  const int jobId = surface->LastDocument().jobId;
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_NE(messages[0].find("已交给打印服务"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(GbkToUtf8(gone)), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(std::to_string(jobId)), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("已打印"), std::string::npos) << messages[0];
  EXPECT_EQ(TotalPrinted() - before, 2);
  ExpectQueueGot(kQueue, jobId, 3, 1);
}

// A job that the user asked in the printer dialog to hold is counted and
// stays held, also after the next start; the message says that it waits.
TEST_F(PrintServiceTest, AJobTheUserAskedToHoldIsCountedAndStaysHeld) {
  LabelPrinterSettings(true);
  Mark(2, 1);
  const int64_t before = TotalPrinted();
  ActingDialogs dialogs;
  dialogs.whileOpen = [](platform::PrinterChoice& choice) {
    choice.options = {{"job-hold-until", "indefinite"}};
  };
  ASSERT_EQ(Print(dialogs), PrintOutcome::Printed) << ::testing::PrintToString(messages);
  EXPECT_EQ(TotalPrinted() - before, 2);
  EXPECT_TRUE(AnyMessageHas("等待")) << ::testing::PrintToString(messages);
  const int jobId = server.LastJobId();
  EXPECT_EQ(server.JobState(jobId), 4);  // held

  label::FinishLeftPrintJobs(connection);
  EXPECT_EQ(server.JobState(jobId), 4);
  ASSERT_TRUE(server.Run("lp -i " + std::to_string(jobId) + " -H resume")) << server.LogTail();
  ExpectQueueGot(kQueue, jobId, 2, 1);
}

// A window that counts how often it was painted.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// A service that stops answering before the job is made, with the dialog off
// (a queue named) or on: the print ends after the time limit, not after each
// of the library's own waits, with the message that the service did not
// answer and no dialog; nothing is counted, and the window paints meanwhile.
TEST_F(PrintServiceTest, AServiceThatStopsAnsweringEndsThePrintWithinTheLimitAndTheWindowPaints) {
  ASSERT_TRUE(server.SetDefault(kQueue));
  for (const bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "dialog on" : "dialog off");
    LabelPrinterSettings(dialog);
    surface = std::make_unique<platform::PrintSurface>();
    if (!dialog) UseQueue(kQueue);
    Mark(30, 1);
    const int64_t before = TotalPrinted();
    const std::vector<std::string> shownBefore = ShownCounts();
    const int jobsBefore = server.JobCount();
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &window, [&window] { window.update(); });
    ticker.start(100);
    ActingDialogs dialogs;
    server.Pause();
    const auto start = std::chrono::steady_clock::now();
    const PrintOutcome outcome = Print(dialogs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    server.Resume();
    ticker.stop();
    // The limit is about half a minute; one of the library's own waits
    // would add a minute.
    EXPECT_LT(seconds, 50) << "the print waited on the service for " << seconds << " s";
    EXPECT_GT(window.paints, 20) << "in " << seconds << " s";
    EXPECT_EQ(outcome, PrintOutcome::NotAccepted);
    EXPECT_EQ(TotalPrinted(), before);
    EXPECT_EQ(ShownCounts(), shownBefore);
    EXPECT_TRUE(AnyMessageHas("没有应答")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyMessageHas("没有打印任何标签")) << ::testing::PrintToString(messages);
    if (!dialog) {
      EXPECT_TRUE(AnyMessageHas(kQueue)) << ::testing::PrintToString(messages);
    }
    // The printer dialog opens at once: it asks the service itself, aside.
    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                            [](const auto& shown) { return shown.kind == "printer"; }),
              dialog ? 1 : 0);
    EXPECT_EQ(server.JobCount(), jobsBefore);
  }
}

// The spool file of a job on a full disk: the print fails with the file and
// the system's reason named, nothing is handed to the service or counted,
// and nothing of the file stays.
TEST_F(PrintServiceTest, AJobWhoseSpoolFileCannotBeWrittenIsNotHandedOver) {
  std::optional<std::string> previousTemp;
  if (const char* previous = std::getenv("TMPDIR")) previousTemp = previous;
  for (const int freeKilobytes : {0, 16}) {
    SCOPED_TRACE(std::to_string(freeKilobytes) + " KB free");
    testsupport::SmallDisk disk(server.Folder() + "/small-tmp-" + std::to_string(freeKilobytes), 256);
    if (!disk.ok()) GTEST_SKIP() << "no small disk can be mounted here";
    ASSERT_TRUE(disk.Fill());
    if (freeKilobytes > 0)
      fs::resize_file(disk.File("filler"), fs::file_size(disk.File("filler")) - freeKilobytes * 1024);
    ::setenv("TMPDIR", disk.Path().c_str(), 1);
    Mark(30, 1);
    const int64_t before = TotalPrinted();
    const std::vector<std::string> shownBefore = ShownCounts();
    const int jobsBefore = server.JobCount();
    platform::ScriptedDialogs dialogs;
    const PrintOutcome outcome = Print(dialogs);
    if (previousTemp) ::setenv("TMPDIR", previousTemp->c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_EQ(outcome, PrintOutcome::NotWritten);
    ExpectNothingPrinted(outcome, before, shownBefore);
    EXPECT_TRUE(AnyMessageHas(disk.Path())) << ::testing::PrintToString(messages);
    EXPECT_TRUE(AnyMessageHas("No space left on device")) << ::testing::PrintToString(messages);
    EXPECT_FALSE(AnyMessageHas("已交给打印服务")) << ::testing::PrintToString(messages);
    EXPECT_EQ(server.JobCount(), jobsBefore);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk.Path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
  }
}

// Counts the database does not take, and a service that does not answer the
// cancel of the job: the message does not say the job was cancelled but
// that it waits held until the next start, which cancels it.
TEST_F(PrintServiceTest, ACancelTheServiceDoesNotAnswerIsNotReportedAsDone) {
  Mark(3, 1);
  const int64_t before = TotalPrinted();
  const int firstJob = server.LastJobId() + 1;
  auto other = std::make_unique<testsupport::OtherProgram>(program.DatabasePath());
  ASSERT_TRUE(other->Holding());
  // The service stops answering once it has the document, while the job
  // waits for the database.
  const size_t offset = server.LogSize("access_log");
  std::thread stopper([&] {
    if (server.WaitForLogLine("access_log", "Send-Document successful-ok", offset, 120)) server.Pause();
  });
  platform::ScriptedDialogs dialogs;
  const PrintOutcome outcome = Print(dialogs);
  stopper.join();
  server.Resume();
  other.reset();
  EXPECT_EQ(outcome, PrintOutcome::NotCounted);
  EXPECT_TRUE(AnyMessageHas("下次启动时取消")) << ::testing::PrintToString(messages);
  EXPECT_FALSE(AnyMessageHas("已取消")) << ::testing::PrintToString(messages);
  EXPECT_EQ(TotalPrinted(), before);

  label::FinishLeftPrintJobs(connection);
  for (const auto& [id, state] : server.JobStates()) {
    if (id >= firstJob) {
      EXPECT_EQ(server.WaitForJob(id), 7) << id;
    }
  }
  EXPECT_FALSE(fs::exists(server.QueueOutput(kQueue)));
  EXPECT_EQ(TotalPrinted(), before);
}

}  // namespace
