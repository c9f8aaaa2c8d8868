// The label design window keeps what the user chose and shows what is
// stored: a click on the radio that is already selected changes nothing, a
// margin typed below 0 is refused, and every edit and list shows its value
// whole.
#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "label_design_fixture.h"
#include "support/readback.h"

namespace labeltest {
namespace {

class DesignChoicesTest : public LabelDesignTest {
 protected:
  // The shipped Settings.ini with some values replaced.
  void WriteShippedSettings(const std::vector<std::pair<std::string, std::string>>& replaced) {
    // Reads the shipped file from the source tree and replaces only the first occurrence of each
    // text; a text not found fails the test and returns from this helper before anything is
    // written. A replacement may hold CRLF to add a key, as "shape=3\r\nshapesize=750" does.
    std::string bytes =
        testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini");
    for (const auto& [from, to] : replaced) {
      const size_t at = bytes.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      bytes.replace(at, from.size(), to);
    }
    testsupport::WriteFileBytes(dir_.SettingsPath(), bytes);
  }

  // Everything the user can see of the controls: texts, ticks, selections,
  // enabled states, and how often each preview was drawn.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    // Two snapshots are compared as vectors, so they match only when the same children come in the
    // same order; push buttons and other uncheckable buttons, and widgets that are neither edits,
    // buttons nor lists, are left out.
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
      const std::string name = widget->metaObject()->className();
      std::string state = widget->isEnabled() ? "on " : "off ";
      if (auto* edit = qobject_cast<DesignEdit*>(widget)) {
        state += U(edit);
      } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (!button->isCheckable()) continue;
        state += button->isChecked() ? "ticked" : "clear";
      } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        state += std::to_string(combo->currentIndex()) + " " + combo->currentText().toStdString();
      } else {
        continue;
      }
      shown.push_back(name + " " + state);
    }
    // The draw counts make a click that only redraws a preview show up as a difference, even when
    // every control looks the same.
    shown.push_back("layout " + std::to_string(window_->LayoutPreviewDraws()));
    shown.push_back("label " + std::to_string(window_->LabelPreviewDraws()));
    return shown;
  }

  void ShowPageOf(QWidget* control) {
    // Index 1 is the print settings page, 0 the label page; processEvents lets the switch take
    // effect so that visibility and geometry are current.
    C().TabControl->setCurrentIndex(C().PrintSettingsPage->isAncestorOf(control) ? 1 : 0);
    QApplication::processEvents();
  }
  // A mouse click on the radio's button, on the page that holds it.
  void ClickRadio(QRadioButton* radio) {
    ShowPageOf(radio);
    ASSERT_TRUE(radio->isVisible());
    // The isVisible check comes first because a click on a widget on a hidden page would be no
    // click a user could make.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }

  // Whether the edit shows its whole text: drawn from its start and from its
  // end, it looks the same.
  static bool ShowsWhole(DesignEdit* edit) {
    // Scrolled to its end and then to its start, an edit whose text fits draws the same image both
    // times; a longer text scrolls and the images differ. It is scrolled back to the end
    // afterwards.
    edit->end(false);
    const QImage fromEnd = edit->grab().toImage();
    edit->home(false);
    const QImage fromStart = edit->grab().toImage();
    edit->end(false);
    return fromEnd == fromStart;
  }
};

TEST_F(DesignChoicesTest, AClickOnTheRadioAlreadySelectedChangesNothing) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> stored;
    QRadioButton* label::DesignControls::*radio;
  };
  // Each case stores settings that select the radio; an empty list means the shipped file already
  // selects it.
  const Case cases[] = {
      {{}, &label::DesignControls::OrdinaryPrinterRadio},
      // What a label printer stores: the paper is the label, no margins.
      {{{"printype=0", "printype=1"},
        {"paperwi=210.00", "paperwi=70.00"},
        {"paperhi=297.00", "paperhi=37.00"},
        {"Pouto=3", "Pouto=1"},
        {"TopSpac=0.50", "TopSpac=0.00"}},
       &label::DesignControls::LabelMachineRadio},
      {{}, &label::DesignControls::PortraitRadio},
      {{{"PaperDirec=0", "PaperDirec=1"}, {"Pouto=3", "Pouto=4"}}, &label::DesignControls::LandscapeRadio},
      {{}, &label::DesignControls::RowOrderRadio},
      {{{"OrderSun=0", "OrderSun=1"}}, &label::DesignControls::ColumnOrderRadio},
      {{}, &label::DesignControls::RectangleRadio},
      {{{"shape=0", "shape=3\r\nshapesize=750"}}, &label::DesignControls::RoundedRectangleRadio},
  };
  for (const Case& c : cases) {
    WriteShippedSettings(c.stored);
    // The bytes from before Open let the last check prove that OK rewrote nothing.
    const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
    Open();
    QRadioButton* radio = C().*c.radio;
    // The replacement count tells apart cases whose radios share a caption.
    SCOPED_TRACE(radio->text().toStdString() + " " + std::to_string(c.stored.size()));
    ASSERT_TRUE(radio->isChecked());
    EXPECT_TRUE(TakeMessages().empty());
    // The page is shown before the first snapshot, so the page switch inside ClickRadio cannot
    // itself change visibility or draw counts between the two snapshots.
    ShowPageOf(radio);
    const std::vector<std::string> shown = Shown();
    ClickRadio(radio);
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(Shown(), shown);
    EXPECT_TRUE(TakeMessages().empty());
    C().OkButton->click();
    EXPECT_FALSE(window_->isVisible());
    // Compared as UTF-8 so that a difference prints readable text.
    EXPECT_EQ(U(testsupport::ReadFileBytes(dir_.SettingsPath())), U(before));
  }
}

TEST_F(DesignChoicesTest, TheOtherRadioOfAPairIsStillChosenByAClick) {
  WriteShippedSettings({});
  Open();
  // Switching to the label machine shows 70.00 as the paper width, and switching back shows 210.00
  // again; after OK, printype is 0 and the ellipse is stored as shape 1.
  ClickRadio(C().LabelMachineRadio);
  EXPECT_TRUE(C().LabelMachineRadio->isChecked());
  EXPECT_FALSE(C().OrdinaryPrinterRadio->isChecked());
  EXPECT_EQ(U(C().PaperWidthEdit), "70.00");
  ClickRadio(C().OrdinaryPrinterRadio);
  EXPECT_TRUE(C().OrdinaryPrinterRadio->isChecked());
  EXPECT_FALSE(C().LabelMachineRadio->isChecked());
  EXPECT_EQ(U(C().PaperWidthEdit), "210.00");
  ClickRadio(C().EllipseRadio);
  EXPECT_TRUE(C().EllipseRadio->isChecked());
  EXPECT_FALSE(C().RectangleRadio->isChecked());
  C().OkButton->click();
  EXPECT_EQ(Setting("Labelparameter", "printype"), "0");
  EXPECT_EQ(Setting("Labelparameter", "shape"), "1");
}

TEST_F(DesignChoicesTest, AMarginTypedBelowZeroIsRefused) {
  const std::string refused = "边距不能小于0，请重新输入！";
  Open();
  TakeMessages();
  for (DesignEdit* edit : {C().LeftMarginEdit, C().TopMarginEdit}) {
    SCOPED_TRACE(edit == C().LeftMarginEdit ? "left" : "top");
    // A minus sign on its way to a number is no number yet.
    Focus(edit);
    edit->SetText("-");
    EXPECT_TRUE(TakeMessages().empty());
    // The edit is checked as its text changes, not only at Enter: "-10" is refused at once and the
    // edit goes back to 0.00.
    edit->SetText("-10");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{refused});
    EXPECT_EQ(U(edit), "0.00");
    // Blur ends this edit before Type gives it the focus again.
    Blur(edit);
    // Confirmed with Enter, the same.
    Type(edit, "-0.5");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{refused});
    EXPECT_EQ(U(edit), "0.00");
  }
  // The gaps are no margins; 0 is a margin.
  Type(C().HorizontalGapEdit, "-1");
  // The empty message list checked next covers both this line and the gap's -1.
  Type(C().LeftMarginEdit, "0");
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(U(C().LeftMarginEdit), "0.00");
  C().OkButton->click();
  // Both margins are stored as 0.00, the value each refused edit fell back to.
  EXPECT_EQ(Setting("Labelparameter", "LeftSpac"), "0.00");
  EXPECT_EQ(Setting("Labelparameter", "TopSpac"), "0.00");
}

// Only a typed value is checked: a negative margin loaded from the file is shown as stored, raises
// no message, and OK leaves the file byte for byte.
TEST_F(DesignChoicesTest, AStoredNegativeMarginIsShownAndKept) {
  WriteShippedSettings({{"LeftSpac=0.00", "LeftSpac=-10.00"}});
  const std::string before = testsupport::ReadFileBytes(dir_.SettingsPath());
  Open();
  EXPECT_EQ(U(C().LeftMarginEdit), "-10.00");
  EXPECT_TRUE(TakeMessages().empty());
  C().OkButton->click();
  EXPECT_EQ(U(testsupport::ReadFileBytes(dir_.SettingsPath())), U(before));
}

TEST_F(DesignChoicesTest, EveryEditAndListShowsItsStoredValueWhole) {
  // Each replacement stores a long, negative or unusual value, so that every edit and list has
  // something that could be cut off.
  WriteShippedSettings({{"TopSpac=0.50", "TopSpac=10.00"},
                        {"LeftSpac=0.00", "LeftSpac=-10.00"},
                        {"PitchLevel=0.00", "PitchLevel=12.50"},
                        {"VerticSpac=0.00", "VerticSpac=-100.25"},
                        {"xoffset=0.00", "xoffset=-800"},
                        {"yoffset=0.00", "yoffset=0.8"},
                        {"StartPosit=1", "StartPosit=1000"},
                        {"Autosuan=1", "Autosuan=0\r\nRowsnum=12"},
                        {"Pouto=3", "Pouto=99"},
                        {"patype=5", "patype=16"},
                        {"paperwi=210.00", "paperwi=1000.00"},
                        {"paperhi=297.00", "paperhi=1189.00"},
                        {"barcmode=0", "barcmode=1"}});
  Open();
  // No edit holds the focus, so none draws its cursor.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  EXPECT_EQ(U(C().TopMarginEdit), "10.00");
  // The test expects the stored xoffset of -800 to be shown as -1000.
  EXPECT_EQ(U(C().XOffsetEdit), "-1000");
  EXPECT_EQ(ComboEntry(C().RotationList), "1.180");
  // On each page, every visible DesignEdit must show its text whole and overlap no visible
  // sibling; only direct children of the same parent are compared, because geometry is in the
  // parent's coordinates.
  for (int page : {0, 1}) {
    C().TabControl->setCurrentIndex(page);
    QApplication::processEvents();
    for (DesignEdit* edit : window_->findChildren<DesignEdit*>()) {
      if (!edit->isVisible()) continue;
      EXPECT_TRUE(ShowsWhole(edit)) << U(edit) << " " << edit->width();
      // Nothing covers it.
      for (QWidget* sibling : edit->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != edit && sibling->isVisible()) {
          EXPECT_FALSE(sibling->geometry().intersects(edit->geometry()))
              << U(edit) << " " << sibling->metaObject()->className();
        }
      }
    }
  }
  // The rotation list must be at least as wide as its size hint; the image is saved for a person
  // to look at.
  EXPECT_GE(C().RotationList->width(), C().RotationList->sizeHint().width());
  testsupport::SaveForInspection(window_->grab().toImage(), "label_design_whole_values");
}

}  // namespace
}  // namespace labeltest
