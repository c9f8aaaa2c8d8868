// The label design window keeps the start position within the slots of a
// page whenever they change, OK never stores one beyond them, and a margin
// that pushes every label off the paper is refused by name.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "label_design_fixture.h"

namespace labeltest {
namespace {

std::vector<std::string> StartRefusal(int perPage) {
  return {"起始位置不能大于一页的标签数，请重新输入！每页标签数： " + std::to_string(perPage)};
}

class DesignSlotsTest : public LabelDesignTest {
 protected:
  // A4 portrait, 90 x 30 mm labels 2 mm apart after margins of 4 (top) and
  // 5 (left) mm, typed 8 rows of one column; the case's lines go first, as
  // the first occurrence of a key wins, and sections of its own last.
  void WriteCase(const std::vector<std::string>& first, const std::vector<std::string>& sections = {}) {
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), first.begin(), first.end());
    for (const char* line : {"lawidth=90.00", "lahight=30.00", "paperwi=210.00", "paperhi=297.00", "patype=5",
                             "printype=0", "PaperDirec=0", "Autosuan=0", "Rowsnum=8", "Pouto=1", "PitchLevel=2.00",
                             "VerticSpac=2.00", "TopSpac=4.00", "LeftSpac=5.00", "StartPosit=1"})
      lines.push_back(line);
    lines.insert(lines.end(), sections.begin(), sections.end());
    WriteSettings(lines);
  }
  // Types the text key by key into the edit and confirms it with Enter.
  static void TypeKeys(DesignEdit* edit, const char* typed) {
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
  }
};

TEST_F(DesignSlotsTest, AStartPositionBeyondTheChangedSlotsIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;  // go before the common ones
    std::vector<std::string> sections;  // go after them
    const char* start;                  // valid before the change
    std::function<void(const label::DesignControls&)> change;
    int perPage;  // after the change
  };
  const Case cases[] = {
      {"rows_typed_4", {}, {}, "8", [](const auto& c) { TypeKeys(c.RowsEdit, "4"); }, 4},
      {"columns_typed_1", {"Pouto=2"}, {}, "16", [](const auto& c) { TypeKeys(c.ColumnsEdit, "1"); }, 8},
      {"rows_spun_down", {}, {}, "8", [](const auto& c) { c.RowsEdit->PressSpinner(-1); }, 7},
      // 4 + 4 x 70 + 3 x 2 = 290: the fifth label would leave the paper.
      {"label_height_70", {}, {}, "8", [](const auto& c) { TypeKeys(c.LabelHeightEdit, "70.00"); }, 4},
      {"top_margin_100", {}, {}, "8", [](const auto& c) { TypeKeys(c.TopMarginEdit, "100"); }, 6},
      {"vertical_gap_10", {}, {}, "8", [](const auto& c) { TypeKeys(c.VerticalGapEdit, "10"); }, 7},
      {"paper_a5", {}, {}, "8", [](const auto& c) { Choose(c.PaperList, 6); }, 6},
      {"landscape", {}, {}, "8", [](const auto& c) { c.LandscapeRadio->click(); }, 6},
      // 80 mm down: 84 + 6 x 30 + 5 x 2 = 274 is the last row on the paper.
      {"y_offset_800", {}, {}, "8", [](const auto& c) { TypeKeys(c.YOffsetEdit, "800"); }, 6},
      // Typed 10 rows print, as their item lies on the paper; the rows of
      // 150 mm labels that fit whole are 9, in one column.
      {"auto_compute_on",
       {"Rowsnum=10", "lawidth=150.00"},
       {"[ListPrinterSettings]", "Listtext=Dalitxt1", "Dalitxt1=品名,5,1,50,2,DejaVu Sans,8,0,0,0,400"},
       "10", [](const auto& c) { c.AutoComputeCheckBox->click(); }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCase(c.settings, c.sections);
    Open();
    TakeMessages();
    TypeKeys(C().StartPositionEdit, c.start);
    ASSERT_TRUE(TakeMessages().empty());
    ASSERT_EQ(U(C().StartPositionEdit), c.start);

    c.change(C());
    EXPECT_EQ(TakeMessages(), StartRefusal(c.perPage));
    EXPECT_EQ(U(C().StartPositionEdit), "1");

    C().OkButton->click();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(window_->result(), QDialog::Accepted);
    EXPECT_EQ(Setting("Labelparameter", "StartPosit"), "1");
  }
}

TEST_F(DesignSlotsTest, AChangeThatKeepsTheStartPositionOnThePageSaysNothing) {
  WriteCase({});
  Open();
  TakeMessages();
  TypeKeys(C().StartPositionEdit, "4");
  TypeKeys(C().RowsEdit, "4");
  TypeKeys(C().TopMarginEdit, "50");
  C().LandscapeRadio->click();  // 50 + 4 x 30 + 3 x 2 = 176 down 210 mm
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(U(C().StartPositionEdit), "4");
  C().OkButton->click();
  EXPECT_EQ(Setting("Labelparameter", "StartPosit"), "4");
}

TEST_F(DesignSlotsTest, OkStoresNoStartPositionBeyondAPage) {
  // Stored beyond the 8 slots of a page before the window opened.
  WriteCase({"StartPosit=20"});
  LabelDesignWindow& w = Open();
  TakeMessages();
  C().OkButton->click();
  EXPECT_EQ(TakeMessages(), StartRefusal(8));
  EXPECT_EQ(U(C().StartPositionEdit), "1");
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(Setting("Labelparameter", "StartPosit"), "20");  // nothing stored yet

  // Text set without the user in the edit runs no check; OK still does.
  C().StartPositionEdit->SetText("9");
  C().OkButton->click();
  EXPECT_EQ(TakeMessages(), StartRefusal(8));
  EXPECT_EQ(Setting("Labelparameter", "StartPosit"), "20");

  C().OkButton->click();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(Setting("Labelparameter", "StartPosit"), "1");
}

TEST_F(DesignSlotsTest, AMarginThatPushesEveryLabelOffThePaperIsRefusedByName) {
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    DesignEdit* label::DesignControls::*edit;
    const char* typed;
    const char* refusal;
  };
  const Case cases[] = {
      {"left_215_auto", {"Autosuan=1"}, &label::DesignControls::LeftMarginEdit, "215",
       "左边边距把标签的内容移出了纸张，请重新输入！"},
      {"left_215_typed", {}, &label::DesignControls::LeftMarginEdit, "215",
       "左边边距把标签的内容移出了纸张，请重新输入！"},
      {"top_300_auto", {"Autosuan=1"}, &label::DesignControls::TopMarginEdit, "300",
       "顶边边距把标签的内容移出了纸张，请重新输入！"},
      {"left_215_mirrored", {"MirrorLoc=1"}, &label::DesignControls::LeftMarginEdit, "215",
       "左边边距把标签的内容移出了纸张，请重新输入！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCase(c.settings);
    Open();
    TakeMessages();
    const std::string rows = U(C().RowsEdit), columns = U(C().ColumnsEdit);
    // Stopped at the digit that pushes the labels off, and only by name:
    // no paper-size warning, no rows and columns set to 1.
    TypeKeys(C().*c.edit, c.typed);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.refusal});
    EXPECT_EQ(U(C().*c.edit), "0.00");
    EXPECT_EQ(U(C().RowsEdit), rows);
    EXPECT_EQ(U(C().ColumnsEdit), columns);
    // A margin that leaves labels on the paper stays.
    TypeKeys(C().*c.edit, "100");
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(U(C().*c.edit), "100.00");
  }
}

}  // namespace
}  // namespace labeltest
