// The program's own printer dialog with a real print service: it shows the
// queues with their state and location and the resolutions each offers,
// and prints with what was chosen. Nothing in it waits on the service from
// the window thread: a service that stops answering when the dialog opens,
// at any of its controls, or after a PDF file and then a queue were chosen
// holds the window no longer than a turn of its timer, and the print ends
// with the message that the service did not answer, counting nothing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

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

// Runs step once ready finds the widget it wants, checking every 50 ms;
// after two minutes without it, whatever modal window is open closes.
void WhenReady(std::function<QWidget*()> ready, std::function<void(QWidget*)> step, int triesLeft = 2400) {
  if (QWidget* widget = ready()) {
    step(widget);
    return;
  }
  if (triesLeft == 0) {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    return;
  }
  QTimer::singleShot(50, [ready, step, triesLeft] { WhenReady(ready, step, triesLeft - 1); });
}

template <typename T>
T* Child(QWidget* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

// The printer dialog once shown.
QWidget* ShownDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal->objectName() == "printerDialog" && modal->isVisible() ? modal : nullptr;
}

// The printer dialog once the service's queues fill it.
QWidget* FilledDialog() {
  QWidget* dialog = ShownDialog();
  return dialog && Child<QTreeWidget>(dialog, "queues")->topLevelItemCount() > 0 ? dialog : nullptr;
}

QPushButton* PrintButton(QWidget* dialog) {
  return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// Messages answered by script; the printer dialog is the program's own.
class OwnPrinterDialog : public platform::ScriptedDialogs {
 public:
  platform::PrinterChoice PrinterDialog(const platform::PrinterRequest& request) override {
    shown.push_back({"printer", {}, {}});
    return platform::RunPrinterDialog(request, nullptr);
  }
};

// A program folder whose label printer prints 70 x 37 mm labels with the
// goods' barcode, the printer dialog on, and a print list of 3 goods marked.
class PrintServiceDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = CupsServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.AddQueue("Labels")) << server.LogTail();
    ASSERT_TRUE(server.AddQueue("Other")) << server.LogTail();
    ASSERT_TRUE(server.Run("lpadmin -p Labels -L Shelf-3 -D Label-printer")) << server.LogTail();
    ASSERT_TRUE(server.SetDefault("Labels")) << server.LogTail();
    std::string bytes;
    for (const std::string line :
         {"[Labelparameter]", "printype=1", "lawidth=70.00", "lahight=37.00", "paperwi=70.00", "paperhi=37.00",
          "PrinBorder=0", "SelectPrinter=1", "codetype=12", "CheckDigit=1", "[ListPrinterSettings]",
          "Listtext=Dalitxt2", "Dalitxt2=条码,5,3,50,30,DejaVu Sans,10,0,0,0,400"})
      bytes += Gbk(line) + "\r\n";
    testsupport::WriteFileBytes(program.SettingsPath(), bytes);
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection));
    testsupport::AddPrintPageColumns(list);
    int userColumns = 0;
    goods::AddPrintListUserColumns(list, &userColumns);
    ASSERT_TRUE(goods::FillPrintList(connection, list, "", nullptr));
    for (int row = 0; row < 3; ++row) list.SetRowChecked(row, true);
  }

  int64_t TotalPrinted() {
    const auto totals = connection.RunQuery("select sum(cast(item_totalpri as integer)) as total from tGoods");
    return totals ? std::stoll("0" + totals->Field(0)) : -1;
  }

  label::PrintOutcome Print(platform::DialogProvider& dialogs) {
    platform::ScopedDialogProvider provider(&dialogs);
    platform::PrintSurface surface;
    label::LabelSettings settings;
    return label::PrintLabels(surface, list, &connection, settings);
  }

  CupsServer server;
  testsupport::TempProgramDir program;
  platform::DatabaseConnection connection;
  platform::ListView list;
};

// With the service running, the dialog lists both queues, the default one
// picked, with its location and state, the resolutions its printer offers
// and its driver's own options (a value saved for the queue shown as
// chosen); two copies printed to it with another darkness come out as six
// labels, and the job carries that darkness and the saved speed.
TEST_F(PrintServiceDialog, TheDialogShowsTheQueuesAndPrintsWhatWasChosen) {
  ASSERT_TRUE(server.SaveQueueOptions("Labels", "PrintSpeed=2"));
  struct Seen {
    QStringList queues;
    QString picked, state, location, resolution, darkness, speed;
    int resolutions = 0;
    bool printEnabled = false;
  } seen;
  WhenReady(FilledDialog, [&](QWidget* dialog) {
    auto* queues = Child<QTreeWidget>(dialog, "queues");
    for (int i = 0; i < queues->topLevelItemCount(); ++i) seen.queues << queues->topLevelItem(i)->text(0);
    seen.picked = queues->currentItem() ? queues->currentItem()->text(0) : QString();
    if (queues->currentItem()) {
      seen.state = queues->currentItem()->text(1);
      seen.location = queues->currentItem()->text(2);
    }
    auto* resolution = Child<QComboBox>(dialog, "resolution");
    seen.resolution = resolution->currentText();
    seen.resolutions = resolution->count();
    seen.printEnabled = PrintButton(dialog)->isEnabled();
    auto* darkness = Child<QComboBox>(dialog, "option:Darkness");
    auto* speed = Child<QComboBox>(dialog, "option:PrintSpeed");
    if (darkness && speed) {
      seen.darkness = darkness->currentData().toString();
      seen.speed = speed->currentData().toString();
      darkness->setCurrentIndex(darkness->findData(QStringLiteral("30")));
    }
    testsupport::SaveForInspection(dialog->grab().toImage(), "printer_dialog_service_running");
    Child<QSpinBox>(dialog, "copies")->setValue(2);
    QTest::mouseClick(PrintButton(dialog), Qt::LeftButton);
  });
  OwnPrinterDialog dialogs;
  const int64_t before = TotalPrinted();
  ASSERT_EQ(Print(dialogs), label::PrintOutcome::Printed);
  EXPECT_EQ(seen.queues, (QStringList{"Labels", "Other"}));
  EXPECT_EQ(seen.picked, "Labels");
  EXPECT_EQ(seen.location, "Shelf-3");
  EXPECT_EQ(seen.state.toStdString(), "空闲");
  EXPECT_NE(seen.resolution.indexOf("203dpi"), -1) << seen.resolution.toStdString();
  EXPECT_EQ(seen.resolutions, 3);  // the printer's 203, and 300 and 600 dpi
  EXPECT_TRUE(seen.printEnabled);
  EXPECT_EQ(seen.darkness.toStdString(), "15");  // the driver's
  EXPECT_EQ(seen.speed.toStdString(), "2");      // saved for the queue
  EXPECT_EQ(TotalPrinted() - before, 6);
  const int jobId = server.LastJobId();
  ASSERT_GT(jobId, 0);
  EXPECT_EQ(server.JobAttribute(jobId, "Darkness"), "30");
  EXPECT_EQ(server.JobAttribute(jobId, "PrintSpeed"), "2");
  ASSERT_EQ(server.WaitForJob(jobId), 9) << server.LogTail();
  EXPECT_EQ(testsupport::PdfPageCount(server.QueueOutput("Labels")), 6);
}

// With no service at all the dialog says so at once and offers no queue;
// a PDF file typed in prints and counts as without the dialog.
TEST_F(PrintServiceDialog, WithNoServiceTheDialogStillPrintsIntoAPdfFile) {
  server.Stop();
  const std::string pdf = program.Path() + "/labels.pdf";
  struct Seen {
    bool printEnabled = true;
    int queues = -1;
    QString state;
  } seen;
  WhenReady(
      [] {
        // Once the service's answer, or its absence, is known.
        QWidget* dialog = ShownDialog();
        return dialog && !Child<QLabel>(dialog, "serviceState")->text().startsWith(QString::fromUtf8("正在询问"))
                   ? dialog
                   : nullptr;
      },
      [&](QWidget* dialog) {
        seen.printEnabled = PrintButton(dialog)->isEnabled();
        seen.queues = Child<QTreeWidget>(dialog, "queues")->topLevelItemCount();
        seen.state = Child<QLabel>(dialog, "serviceState")->text();
        testsupport::SaveForInspection(dialog->grab().toImage(), "printer_dialog_no_service");
        Child<QCheckBox>(dialog, "toFile")->setChecked(true);
        Child<QLineEdit>(dialog, "fileName")->setText(QString::fromStdString(pdf));
        QTest::mouseClick(PrintButton(dialog), Qt::LeftButton);
      });
  OwnPrinterDialog dialogs;
  const int64_t before = TotalPrinted();
  ASSERT_EQ(Print(dialogs), label::PrintOutcome::Printed);
  EXPECT_FALSE(seen.printEnabled);
  EXPECT_EQ(seen.queues, 0);
  EXPECT_NE(seen.state.indexOf(QString::fromUtf8("没有可用的打印机")), -1) << seen.state.toStdString();
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 3);
  EXPECT_EQ(TotalPrinted() - before, 3);
}

// What the user does in the printer dialog after the service stopped.
struct SilentServiceCase {
  const char* name;
  bool atOpening;        // the service stops before the dialog opens
  const char* queue;     // the queue the message names; "" for none
  std::function<void(QWidget* dialog)> act;  // then the print button is pressed
};

void PrintTo(const SilentServiceCase& c, std::ostream* out) { *out << c.name; }

class PrintServiceDialogSilent : public PrintServiceDialog,
                                 public ::testing::WithParamInterface<SilentServiceCase> {};

// The print service stops answering (SIGSTOP) when the dialog opens, or
// once it is filled, before the user works a control and presses print:
// the window's timer keeps turning, the print ends with the message that
// the service did not answer, and nothing is counted or printed.
TEST_P(PrintServiceDialogSilent, TheWindowKeepsTurningAndNothingIsCounted) {
  const SilentServiceCase& c = GetParam();
  const int64_t before = TotalPrinted();
  const std::vector<std::string> shownBefore = testsupport::ShownPrintCounts(list);

  // The window's timer: how often it turned, and the longest wait between turns.
  QElapsedTimer sinceTick;
  qint64 longestGapMs = 0;
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestGapMs = std::max(longestGapMs, sinceTick.restart());
    ++ticks;
  });
  bool acted = false;
  const auto start = [&] {
    sinceTick.start();
    ticker.start(50);
  };
  if (c.atOpening) {
    server.Pause();
    start();
    WhenReady(ShownDialog, [&](QWidget* dialog) {
      acted = true;
      testsupport::SaveForInspection(dialog->grab().toImage(), "printer_dialog_service_silent_at_opening");
    });
  } else {
    WhenReady(FilledDialog, [&](QWidget* dialog) {
      server.Pause();
      start();
      acted = true;
      c.act(dialog);
      testsupport::SaveForInspection(dialog->grab().toImage(), std::string("printer_dialog_silent_") + c.name);
      QTest::mouseClick(PrintButton(dialog), Qt::LeftButton);
    });
  }
  // A dialog still open long after the limit is closed, so that the test ends.
  QTimer::singleShot(120000, [] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
  });
  OwnPrinterDialog dialogs;
  const label::PrintOutcome outcome = Print(dialogs);
  ticker.stop();
  server.Resume();
  ASSERT_TRUE(acted);
  EXPECT_GT(ticks, 10);
  // A turn of the timer, not the service's limit of half a minute.
  EXPECT_LT(longestGapMs, 10000) << "the window's timer waited " << longestGapMs << " ms for a turn";
  EXPECT_NE(outcome, label::PrintOutcome::Printed);
  EXPECT_EQ(TotalPrinted(), before);
  EXPECT_EQ(testsupport::ShownPrintCounts(list), shownBefore);
  std::vector<std::string> messages;
  for (const auto& shown : dialogs.shown)
    if (shown.kind == "message") messages.push_back(platform::GbkToUtf8(shown.text));
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_NE(messages[0].find("打印服务没有应答"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("没有打印任何标签"), std::string::npos) << messages[0];
  if (*c.queue) {
    EXPECT_NE(messages[0].find(c.queue), std::string::npos) << messages[0];
  }
  // A job the service may take once it answers again stays held.
  for (const char* queue : {"Labels", "Other"}) EXPECT_FALSE(std::filesystem::exists(server.QueueOutput(queue)));
}

// Picks the row of the queue list, as a click does.
void PickQueue(QWidget* dialog, int row) {
  auto* queues = Child<QTreeWidget>(dialog, "queues");
  QTreeWidgetItem* item = queues->topLevelItem(row);
  const QRect area = queues->visualItemRect(item);
  QTest::mouseClick(queues->viewport(), Qt::LeftButton, {}, area.center());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PrintServiceDialogSilent,
    ::testing::Values(
        SilentServiceCase{"AtOpening", true, "", {}},
        SilentServiceCase{"AnotherQueuePicked", false, "Other", [](QWidget* dialog) { PickQueue(dialog, 1); }},
        SilentServiceCase{"KeysInTheQueueList", false, "Other",
                          [](QWidget* dialog) {
                            auto* queues = Child<QTreeWidget>(dialog, "queues");
                            queues->setFocus();
                            QTest::keyClick(queues, Qt::Key_Down);
                          }},
        SilentServiceCase{"ResolutionPicked", false, "Labels",
                          [](QWidget* dialog) {
                            auto* resolution = Child<QComboBox>(dialog, "resolution");
                            resolution->setFocus();
                            QTest::keyClick(resolution, Qt::Key_Down);
                          }},
        SilentServiceCase{"CopiesAndCollate", false, "Labels",
                          [](QWidget* dialog) {
                            auto* copies = Child<QSpinBox>(dialog, "copies");
                            copies->setFocus();
                            QTest::keyClick(copies, Qt::Key_Up);
                            QTest::mouseClick(Child<QCheckBox>(dialog, "collate"), Qt::LeftButton);
                          }},
        SilentServiceCase{"SidesAndHold", false, "Labels",
                          [](QWidget* dialog) {
                            for (const char* name : {"sides", "hold"}) {
                              auto* box = Child<QComboBox>(dialog, name);
                              box->setFocus();
                              QTest::keyClick(box, Qt::Key_Down);
                            }
                          }},
        SilentServiceCase{"DriverOptionPicked", false, "Labels",
                          [](QWidget* dialog) {
                            auto* darkness = Child<QComboBox>(dialog, "option:Darkness");
                            ASSERT_NE(darkness, nullptr);
                            darkness->setFocus();
                            QTest::keyClick(darkness, Qt::Key_Down);
                          }},
        SilentServiceCase{"PdfFileThenQueue", false, "Other",
                          [](QWidget* dialog) {
                            // The file chooser opens modally: a name typed, then saved.
                            WhenReady(
                                [] {
                                  auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                                  return chooser && chooser->isVisible() ? chooser : nullptr;
                                },
                                [](QWidget* chooser) {
                                  static_cast<QFileDialog*>(chooser)->selectFile(
                                      QStringLiteral("/tmp/stelvane-dialog-test.pdf"));
                                  static_cast<QDialog*>(chooser)->accept();
                                });
                            QTest::mouseClick(Child<QPushButton>(dialog, "browse"), Qt::LeftButton);
                            EXPECT_TRUE(Child<QCheckBox>(dialog, "toFile")->isChecked());
                            PickQueue(dialog, 1);
                            EXPECT_FALSE(Child<QCheckBox>(dialog, "toFile")->isChecked());
                          }}),
    [](const ::testing::TestParamInfo<SilentServiceCase>& info) { return std::string(info.param.name); });

}  // namespace
