// design_ok_cycle --program-dir DIR [--first a|b] [--saves N]
//
// Opens the label design window of the program directory, changes several
// settings and the print items as a user does, and presses OK; then again
// with the other of two designs, over and over. The first save stores
// design A (or B with --first b), the next one the other design, and so on;
// "cycling" is printed once the goods database is open, before the first
// save. With --saves N the tool ends after N saves. A test stops it at
// random moments and reads what Settings.ini holds. Every message is
// answered with OK and written to standard error.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/globals.h"
#include "goods/goods_database.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "platform/dialogs.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/tool_start.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: design_ok_cycle --program-dir DIR [--first a|b] [--saves N]\n");
  return 2;
}

void Choose(QComboBox* combo, int entry) {
  combo->setCurrentIndex(entry);
  emit combo->activated(entry);
}

// The row of the print item list whose item number is given; -1 when none.
int ItemRow(platform::ListView& items, int number) {
  for (int row = 0; row < items.RowCount(); ++row)
    if (items.RowValue(row) == number) return row;
  return -1;
}

// Sets the window to design A or B and presses OK. Both designs differ in
// label size, shape, barcode type and check digit, paper orientation,
// columns, direction and x offset, in the position of the item "品名" and
// in whether the item "条码" is printed.
void SaveDesign(label::LabelDesignWindow& window, bool designB) {
  const label::DesignControls& c = window.Controls();
  c.LabelWidthEdit->SetText(designB ? "70.00" : "60.00");
  c.LabelHeightEdit->SetText(designB ? "45.00" : "40.00");
  (designB ? c.DiamondRadio : c.RectangleRadio)->click();
  Choose(c.SymbologyList, designB ? 24 : 12);
  c.CheckDigitCheckBox->setChecked(!designB);
  (designB ? c.LandscapeRadio : c.PortraitRadio)->click();
  c.ColumnsEdit->SetText(designB ? "3" : "2");
  c.FlipCheckBox->setChecked(designB);
  c.XOffsetEdit->SetText(designB ? "12.5" : "0");

  platform::ListView& items = *c.PrintItemList;
  const int nameRow = ItemRow(items, 1);
  if (nameRow >= 0) {
    items.SetCurrentRow(nameRow);
    c.Xcoordinate->SetText(designB ? "7.00" : "1.00");
    c.ApplyItemButton->click();
  }
  const int barcodeRow = ItemRow(items, 2);
  if (designB && barcodeRow < 0) {
    c.ItemNameList->setCurrentRow(1);
    emit c.ItemNameList->itemDoubleClicked(c.ItemNameList->item(1));
  } else if (!designB && barcodeRow >= 0) {
    items.SetCurrentRow(barcodeRow);
    QTest::keyClick(&items, Qt::Key_Delete);
  }
  c.OkButton->click();
}

// Answers every message with OK and shows it on standard error.
class EchoDialogs : public platform::ScriptedDialogs {
 public:
  int MessageBox(const std::string& text, const std::string& title, platform::MessageButtons buttons,
                 platform::MessageIcon icon) override {
    std::fprintf(stderr, "%s\n", platform::GbkToUtf8(text).c_str());
    return ScriptedDialogs::MessageBox(text, title, buttons, icon);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string programDir;
  long saves = -1;
  bool firstB = false;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return Usage();
    const std::string arg = argv[i];
    if (arg == "--program-dir") {
      programDir = argv[i + 1];
    } else if (arg == "--first") {
      const std::string first = argv[i + 1];
      if (first != "a" && first != "b") return Usage();
      firstB = first == "b";
    } else if (arg == "--saves") {
      char* end = nullptr;
      saves = std::strtol(argv[i + 1], &end, 10);
      if (*end != '\0' || saves < 1) return Usage();
    } else {
      return Usage();
    }
  }
  if (programDir.empty()) return Usage();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!testsupport::EnterProgramDirectory(programDir)) return 1;
  EchoDialogs dialogs;
  platform::ScopedDialogProvider provider(&dialogs);
  platform::DatabaseConnection connection;
  if (!goods::OpenGoodsDatabase(connection)) return 1;
  core::SharedGoodsConnection = &connection;
  label::LoadLabelSettings(label::ProgramLabelSettings());
  std::printf("cycling\n");
  std::fflush(stdout);
  for (long save = 0; saves < 0 || save < saves; ++save) {
    label::LabelDesignWindow window;
    window.show();
    SaveDesign(window, (save % 2 == 1) != firstB);
    if (window.result() != QDialog::Accepted) return 1;
  }
  core::SharedGoodsConnection = nullptr;
  return 0;
}
