// The real printer dialog with a real print service: in label-printer mode
// it and its properties show the label's paper, and it offers no choice
// that would drop, repeat or shrink pages. The user opens the properties,
// looks, presses OK and prints; the queue gets every label. A service that
// stops answering while it is open holds the window no longer than the
// service's time limit.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/list_queries.h"
#include "goods/user_columns.h"
#include "label/print_job.h"
#include "platform/dialogs.h"
#include "platform/print_surface.h"
#include "platform/printer_dialog.h"
#include "platform/text.h"
#include "support/cups_server.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/readback.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using testsupport::CupsServer;

// Runs step once the widget that find returns is shown, checking every
// 50 ms; after a minute without it, whatever modal window is open closes.
void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> step, int triesLeft = 1200) {
  QWidget* widget = find();
  if (widget && widget->isVisible()) {
    step(widget);
    return;
  }
  if (triesLeft == 0) {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    return;
  }
  QTimer::singleShot(50, [find, step, triesLeft] { WhenShown(find, step, triesLeft - 1); });
}

template <typename T>
T* Child(QWidget* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

QWidget* ModalOf(const char* className) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal->inherits(className) ? modal : nullptr;
}

// Messages answered by script; the printer dialog is the program's own,
// with whileShown run once it shows.
class RealPrinterDialog : public platform::ScriptedDialogs {
 public:
  std::function<void(QPrintDialog&)> whileShown;
  platform::PrinterChoice PrinterDialog(QPrinter& printer) override {
    if (whileShown)
      WhenShown([] { return ModalOf("QPrintDialog"); },
                [this](QWidget* dialog) { whileShown(*static_cast<QPrintDialog*>(dialog)); });
    return platform::RunPrinterDialog(printer, nullptr);
  }
};

// A length shown in the page setup's unit, in millimetres.
double ShownMm(double value, QComboBox* unitCombo) {
  switch (unitCombo->currentData().value<QPageLayout::Unit>()) {
    case QPageLayout::Millimeter: return value;
    case QPageLayout::Inch: return value * 25.4;
    case QPageLayout::Point: return value * 25.4 / 72;
    default: return -1;
  }
}

TEST(PrintServiceDialog, InLabelPrinterModeTheDialogShowsTheLabelsPaperAndPrintsEveryLabel) {
  if (const std::string why = CupsServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  ASSERT_TRUE(server.AddQueue("Labels")) << server.LogTail();
  ASSERT_TRUE(server.Run("lpadmin -d Labels")) << server.LogTail();

  testsupport::TempProgramDir program;
  std::string bytes;
  for (const std::string line :
       {"[Labelparameter]", "printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00",
        "PrinBorder=0", "SelectPrinter=1", "codetype=12", "CheckDigit=1", "[ListPrinterSettings]", "Listtext=Dalitxt2",
        "Dalitxt2=条码,5,3,50,30,DejaVu Sans,10,0,0,0,400"})
    bytes += Gbk(line) + "\r\n";
  testsupport::WriteFileBytes(program.SettingsPath(), bytes);
  platform::DatabaseConnection connection;
  ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
  platform::ListView list;
  testsupport::AddPrintPageColumns(list);
  int userColumns = 0;
  goods::AddPrintListUserColumns(list, &userColumns);
  ASSERT_TRUE(goods::FillPrintList(connection, list, "", nullptr));
  for (int row = 0; row < 3; ++row) list.SetRowChecked(row, true);

  struct Seen {
    bool mainShown = false, propertiesShown = false;
    bool pageSetEnabled = true, rangeEnabled = true, pagesEnabled = true;
    QString pageSize;
    double widthMm = 0, heightMm = 0;
    bool portrait = false;
    bool pagesPerSheetEnabled = true;
    QString pagesPerSheet;
  } seen;
  RealPrinterDialog dialogs;
  dialogs.whileShown = [&](QPrintDialog& dialog) {
    seen.mainShown = true;
    seen.pageSetEnabled = Child<QComboBox>(&dialog, "pageSetCombo")->isEnabled();
    seen.rangeEnabled = Child<QRadioButton>(&dialog, "printRange")->isEnabled();
    seen.pagesEnabled = Child<QRadioButton>(&dialog, "pagesRadioButton")->isEnabled();
    testsupport::SaveForInspection(dialog.grab().toImage(), "printer_dialog_label_printer");
    // The properties open modally: look at them once shown, then close them.
    WhenShown([] { return ModalOf("QPrintPropertiesDialog"); },
              [&](QWidget* properties) {
                seen.propertiesShown = true;
                QComboBox* units = Child<QComboBox>(properties, "unitCombo");
                seen.pageSize = Child<QComboBox>(properties, "pageSizeCombo")->currentText();
                seen.widthMm = ShownMm(Child<QDoubleSpinBox>(properties, "pageWidth")->value(), units);
                seen.heightMm = ShownMm(Child<QDoubleSpinBox>(properties, "pageHeight")->value(), units);
                seen.portrait = Child<QRadioButton>(properties, "portrait")->isChecked();
                QComboBox* perSheet = Child<QComboBox>(properties, "pagesPerSheetCombo");
                seen.pagesPerSheetEnabled = perSheet->isEnabled();
                seen.pagesPerSheet = perSheet->currentText();
                testsupport::SaveForInspection(properties->grab().toImage(), "printer_dialog_label_properties");
                static_cast<QDialog*>(properties)->accept();
              });
    QTest::mouseClick(Child<QPushButton>(&dialog, "properties"), Qt::LeftButton);
    dialog.accept();
  };
  platform::ScopedDialogProvider provider(&dialogs);
  platform::PrintSurface surface;
  label::LabelSettings settings;
  const label::PrintOutcome outcome = label::PrintLabels(surface, list, &connection, settings);

  ASSERT_TRUE(seen.mainShown);
  ASSERT_TRUE(seen.propertiesShown);
  EXPECT_NEAR(seen.widthMm, 70, 0.01) << seen.pageSize.toStdString();
  EXPECT_NEAR(seen.heightMm, 37, 0.01) << seen.pageSize.toStdString();
  EXPECT_TRUE(seen.portrait);
  EXPECT_FALSE(seen.pagesPerSheetEnabled);
  EXPECT_EQ(seen.pagesPerSheet.toStdString(), "1 (1x1)");
  EXPECT_FALSE(seen.pageSetEnabled);
  EXPECT_FALSE(seen.rangeEnabled);
  EXPECT_FALSE(seen.pagesEnabled);

  ASSERT_EQ(outcome, label::PrintOutcome::Printed);
  const int jobId = server.LastJobId();
  ASSERT_GT(jobId, 0);
  ASSERT_EQ(server.WaitForJob(jobId), 9) << server.LogTail();
  const std::vector<testsupport::PageSize> sizes = testsupport::PdfPageSizes(server.QueueOutput("Labels"));
  ASSERT_EQ(sizes.size(), 3u);
  for (const testsupport::PageSize& size : sizes) {
    EXPECT_NEAR(size.widthMm, 70, 0.4);
    EXPECT_NEAR(size.heightMm, 37, 0.4);
  }
}

// Messages answered by script; the printer dialog is the program's own.
class ProgramPrinterDialog : public platform::ScriptedDialogs {
 public:
  explicit ProgramPrinterDialog(platform::DialogProvider* program) : program_(program) {}
  platform::PrinterChoice PrinterDialog(QPrinter& printer) override {
    shown.push_back({"printer", {}, {}});
    return program_->PrinterDialog(printer);
  }

 private:
  platform::DialogProvider* program_;
};

// What the user does in the printer dialog once the service is silent.
struct SilentServiceCase {
  const char* name;
  std::function<void(QWidget* dialog)> act;
};

void PrintTo(const SilentServiceCase& c, std::ostream* out) { *out << c.name; }

class PrintServiceDialogSilent : public ::testing::TestWithParam<SilentServiceCase> {};

// The print service stops answering (SIGSTOP) while the printer dialog is
// open, and the user presses its print button or picks another queue: the
// window's timers keep running, the print ends within about the service's
// time limit with the message that the service did not answer, and nothing
// is counted.
TEST_P(PrintServiceDialogSilent, TheWindowWaitsNoLongerThanTheServicesLimit) {
  if (const std::string why = CupsServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Error();
  ASSERT_TRUE(server.AddQueue("Labels")) << server.LogTail();
  ASSERT_TRUE(server.AddQueue("Other")) << server.LogTail();
  ASSERT_TRUE(server.SetDefault("Labels")) << server.LogTail();

  testsupport::TempProgramDir program;
  std::string bytes;
  for (const std::string line :
       {"[Labelparameter]", "printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00",
        "PrinBorder=0", "SelectPrinter=1", "codetype=12", "CheckDigit=1", "[ListPrinterSettings]", "Listtext=Dalitxt2",
        "Dalitxt2=条码,5,3,50,30,DejaVu Sans,10,0,0,0,400"})
    bytes += Gbk(line) + "\r\n";
  testsupport::WriteFileBytes(program.SettingsPath(), bytes);
  platform::DatabaseConnection connection;
  ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
  platform::ListView list;
  testsupport::AddPrintPageColumns(list);
  int userColumns = 0;
  goods::AddPrintListUserColumns(list, &userColumns);
  ASSERT_TRUE(goods::FillPrintList(connection, list, "", nullptr));
  for (int row = 0; row < 3; ++row) list.SetRowChecked(row, true);
  const auto totalPrinted = [&connection] {
    const auto totals = connection.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  };
  const int64_t before = totalPrinted();
  const std::vector<std::string> shownBefore = testsupport::ShownPrintCounts(list);
  const int jobsBefore = server.JobCount();

  // The window's timer: the longest it waited between two turns.
  QElapsedTimer sinceTick;
  qint64 longestGapMs = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestGapMs = std::max(longestGapMs, sinceTick.restart());
  });
  std::chrono::steady_clock::time_point paused;
  bool pressed = false;
  WhenShown([] { return ModalOf("QPrintDialog"); },
            [&](QWidget* dialog) {
              server.Pause();
              paused = std::chrono::steady_clock::now();
              testsupport::SaveForInspection(dialog->grab().toImage(), "printer_dialog_service_silent");
              pressed = true;
              sinceTick.start();
              ticker.start(50);
              GetParam().act(dialog);
              // A dialog still open long after the limit is closed, so
              // that the test ends.
              QTimer::singleShot(90000, [] {
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
              });
            });
  ProgramPrinterDialog dialogs(platform::Dialogs());
  label::PrintOutcome outcome;
  {
    platform::ScopedDialogProvider provider(&dialogs);
    platform::PrintSurface surface;
    label::LabelSettings settings;
    outcome = label::PrintLabels(surface, list, &connection, settings);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - paused).count();
  ticker.stop();
  server.Resume();
  ASSERT_TRUE(pressed);
  // The limit is about half a minute; each of the library's own waits
  // would add a minute.
  EXPECT_LT(seconds, 50) << "the print waited on the service for " << seconds << " s";
  EXPECT_LT(longestGapMs, 5000) << "the window's timer waited " << longestGapMs << " ms for a turn";
  EXPECT_NE(outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(totalPrinted(), before);
  EXPECT_EQ(testsupport::ShownPrintCounts(list), shownBefore);
  std::vector<std::string> messages;
  for (const auto& shown : dialogs.shown)
    if (shown.kind == "message") messages.push_back(platform::GbkToUtf8(shown.text));
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_NE(messages[0].find("没有应答"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("没有打印任何标签"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("Labels"), std::string::npos) << messages[0];
  EXPECT_EQ(server.JobCount(), jobsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    PrintServiceDialog, PrintServiceDialogSilent,
    ::testing::Values(SilentServiceCase{"PrintButton",
                                        [](QWidget* dialog) {
                                          auto* buttons = dialog->findChild<QDialogButtonBox*>();
                                          ASSERT_NE(buttons, nullptr);
                                          buttons->button(QDialogButtonBox::Ok)->click();
                                        }},
                      SilentServiceCase{"AnotherQueuePicked",
                                        [](QWidget* dialog) {
                                          auto* queues = Child<QComboBox>(dialog, "printers");
                                          ASSERT_NE(queues, nullptr);
                                          QTest::keyClick(queues, Qt::Key_Down);
                                        }},
                      SilentServiceCase{"PropertiesPressed",
                                        [](QWidget* dialog) {
                                          auto* properties = Child<QPushButton>(dialog, "properties");
                                          ASSERT_NE(properties, nullptr);
                                          QTest::mouseClick(properties, Qt::LeftButton);
                                        }}),
    [](const ::testing::TestParamInfo<SilentServiceCase>& info) { return std::string(info.param.name); });

}  // namespace
