#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <sstream>

#include "label/print_job.h"
#include "label/print_slot.h"
#include "label_test_fixture.h"
#include "support/recording_print_target.h"

namespace {

using labeltest::AddPrintRow;
using labeltest::PrintRow;
using namespace label;
using platform::Gbk;

struct TextWrite {
  int x, y, escapement;
  std::string text;
  bool operator==(const TextWrite&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TextWrite& t) {
  return out << "(" << t.x << "," << t.y << "," << t.escapement << ",\"" << t.text << "\")";
}

class RecordingProgress : public PrintProgress {
 public:
  void Begin() override { events.push_back("begin"); }
  void Show(int64_t maximum) override { events.push_back("show " + std::to_string(maximum)); }
  void Step() override { ++steps; }
  void End() override { events.push_back("end"); }
  std::vector<std::string> events;
  int64_t steps = 0;
};

class PrintJobTest : public labeltest::ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    labeltest::AddPrintListColumns(list);
  }

  // Settings.ini: the defaults (A4, 90 x 55 mm, 5 x 2 labels) with no printer
  // dialog, no barcode symbol, one name item at the label's corner, plus the
  // given lines of [Labelparameter] and the given other sections.
  void Settings(const std::vector<std::string>& labelLines = {}, const std::vector<std::string>& more = {},
                const std::string& items = "Dalitxt1=品名,0,0,30,10,Arial,9,0,0,0,700") {
    // The first occurrence of a key wins: the given lines go first.
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), labelLines.begin(), labelLines.end());
    lines.push_back("SelectPrinter=0");
    lines.push_back("codetype=99");
    lines.push_back("[ListPrinterSettings]");
    lines.push_back("Listtext=" + items.substr(0, items.find('=')));
    lines.push_back(items);
    lines.insert(lines.end(), more.begin(), more.end());
    WriteSettings(lines);
  }

  PrintOutcome Print() { return PrintLabels(target, list, nullptr, settings, &progress); }

  std::vector<TextWrite> Texts() const {
    std::vector<TextWrite> out;
    for (const std::string& line : target.Only("text")) {
      std::istringstream in(line.substr(5));
      TextWrite t;
      in >> t.x >> t.y >> t.escapement;
      const size_t quote = line.find('"');
      t.text = line.substr(quote + 1, line.size() - quote - 2);
      out.push_back(t);
    }
    return out;
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& shown : dialogs.shown) out.push_back(shown.text);
    return out;
  }

  platform::ListView list;
  testsupport::RecordingPrintTarget target;
  LabelSettings settings;
  RecordingProgress progress;
};

TEST_F(PrintJobTest, MarkedRowsFillTheirQuantitiesOfSlotsInListOrder) {
  Settings();
  AddPrintRow(list, {"A", "2", true, "", "0001", "7"});
  AddPrintRow(list, {"B", "0", true, "", "0002", "1"});
  AddPrintRow(list, {"C", "3", true, "", "0003", "0"});
  AddPrintRow(list, {"D", "4", false, "", "0004", "0"});
  EXPECT_EQ(Print(), PrintOutcome::Printed);

  // Quantity 5: one page, slots 1 and 2 for A, 3 to 5 for C.
  const std::vector<TextWrite> expected = {
      {50, 40, 0, "A"}, {970, 40, 0, "A"}, {50, 610, 0, "C"}, {970, 610, 0, "C"}, {50, 1180, 0, "C"}};
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(target.Only("page").size(), 1u);
  EXPECT_EQ(target.lines.front(), "name Stelvane");
  EXPECT_EQ(target.Only("start"), std::vector<std::string>{"start 21000 29700 0 0"});
  EXPECT_EQ(target.lines.back(), "end");

  // The cells show the labels printed; the row of quantity 0 printed none.
  EXPECT_EQ(list.CellText(0, labeltest::ColLastPrinted), "2");
  EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "9");
  EXPECT_EQ(list.CellText(1, labeltest::ColLastPrinted), "0");
  EXPECT_EQ(list.CellText(1, labeltest::ColTotalPrinted), "1");
  EXPECT_EQ(list.CellText(2, labeltest::ColLastPrinted), "3");
  EXPECT_EQ(list.CellText(2, labeltest::ColTotalPrinted), "3");
  EXPECT_EQ(list.CellText(3, labeltest::ColLastPrinted), "0");

  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("商品条码标签打印完成！")});
  EXPECT_EQ(dialogs.shown[0].title, Gbk("提示"));
  EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Information);
  // Shown from the measure on, then with the labels of every copy.
  EXPECT_EQ(progress.events, (std::vector<std::string>{"begin", "show 5", "show 5", "end"}));
  EXPECT_EQ(progress.steps, 5);  // the labels printed; blank slots are not walked
  EXPECT_EQ(settings.pageSetup.Rows, 5);
}

// Measuring a long list takes a while: the wait cursor and the bar show
// from its start, and window messages pass while it runs, also when it ends
// in a refusal.
TEST_F(PrintJobTest, TheMeasureShowsTheProgressAndLetsWindowMessagesThrough) {
  Settings();
  for (int i = 0; i < 6000; ++i) AddPrintRow(list, {"Goods " + std::to_string(100000 + i), "1", true});
  // Many lines: the last row's name runs past the label's bottom edge.
  AddPrintRow(list, {std::string(400, 'W'), "1", true});
  struct MeasureProgress : RecordingProgress {
    void Show(int64_t maximum) override {
      RecordingProgress::Show(maximum);
      waitCursor = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
      shown = true;
      // A message waiting as the measure starts: on a fast machine the
      // measure may end before the window's next timer is due.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [this] { turns += shown ? 1 : 0; }, Qt::QueuedConnection);
    }
    void End() override {
      RecordingProgress::End();
      shown = false;
    }
    bool shown = false, waitCursor = false;
    int turns = 0;
  } measuring;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] { measuring.turns += measuring.shown ? 1 : 0; });
  ticker.start();
  EXPECT_EQ(PrintLabels(target, list, nullptr, settings, &measuring), PrintOutcome::ItemsOffLabel);
  ticker.stop();
  EXPECT_EQ(measuring.events, (std::vector<std::string>{"begin", "show 6001", "end"}));
  EXPECT_TRUE(measuring.waitCursor);
  EXPECT_GE(measuring.turns, 1);
  EXPECT_TRUE(target.Only("start").empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PrintJobTest, TheStartPositionLeavesSlotsBlankAndAddsAPage) {
  Settings({"StartPosit=4", "PrinBorder=1"});
  AddPrintRow(list, {"A", "10", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  const std::vector<TextWrite> texts = Texts();
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], (TextWrite{970, 610, 0, "A"}));  // slot 4: row 2, column 2
  EXPECT_EQ(texts[7], (TextWrite{50, 40, 0, "A"}));    // slot 11: the second page's first
  EXPECT_EQ(target.Only("rect").size(), 10u);          // blank slots get no border either
  EXPECT_EQ(target.Only("page").size(), 2u);
  EXPECT_EQ(progress.steps, 10);
}

TEST_F(PrintJobTest, EveryCopyPrintsTheSameLabelsAndCountsAgain) {
  Settings({"SelectPrinter=1"});
  target.copies = 2;
  AddPrintRow(list, {"A", "3", true, "", "1", "5"});
  AddPrintRow(list, {"B", "1", true, "", "2", "0"});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(target.Only("start"), std::vector<std::string>{"start 21000 29700 0 1"});
  const std::vector<TextWrite> texts = Texts();
  ASSERT_EQ(texts.size(), 8u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(texts[i], texts[i + 4]);
  EXPECT_EQ(target.Only("page").size(), 2u);
  EXPECT_EQ(target.Only("copy").size(), 2u);
  EXPECT_EQ(list.CellText(0, labeltest::ColLastPrinted), "3");
  EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "11");
  EXPECT_EQ(progress.events[2], "show 8");
}

TEST_F(PrintJobTest, WithoutAWholeLabelToPrintNothingIsPrintedAndTheUserIsTold) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> rows;  // quantity, marked
  };
  const Case cases[] = {
      {"every marked quantity is 0 or blank", {{"0", true}, {"", true}, {" ", true}, {"5", false}}},
      {"no row is marked: the fallback has no goods to print", {{"5", false}}},
      {"the marked quantities are negative", {{"-2", true}, {"-1", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings({"PrinVolu=3", "PrinBorder=1"});
    list.ClearRows();
    target.lines.clear();
    dialogs.shown.clear();
    for (const auto& [quantity, marked] : c.rows) AddPrintRow(list, {"A", quantity, marked, "", "1", "7"});
    EXPECT_EQ(Print(), PrintOutcome::NothingToPrint);
    EXPECT_TRUE(target.Only("start").empty());
    EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "7");
    EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("没有可打印的标签：选中商品的打印数量都不足一张。")});
  }
}

TEST_F(PrintJobTest, TheFallbackQuantityPrintsOnlyLabelsWithGoods) {
  // -3 and 3 give no quantity; the fallback of 10 leaves only the 3 labels
  // that have their goods, and no blank label.
  Settings({"PrinVolu=10", "PrinBorder=1"});
  AddPrintRow(list, {"A", "3", true});
  AddPrintRow(list, {"B", "-3", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(Texts().size(), 3u);
  EXPECT_EQ(target.Only("rect").size(), 3u);
}

TEST_F(PrintJobTest, ACancelledPrinterDialogPrintsAndCountsNothing) {
  Settings({"SelectPrinter=1"});
  target.startResult = platform::DocumentStart::Cancelled;
  AddPrintRow(list, {"A", "2", true, "", "1", "5"});
  EXPECT_EQ(Print(), PrintOutcome::Cancelled);
  EXPECT_EQ(target.lines.back(), "start 21000 29700 0 1");
  EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "5");
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("打印已取消，没有打印任何标签。")});
  EXPECT_EQ(progress.events, (std::vector<std::string>{"begin", "show 2", "end"}));
}

// A printer that cannot start printed nothing, and the message says so.
TEST_F(PrintJobTest, APrinterThatCannotStartSaysSo) {
  Settings();
  target.startResult = platform::DocumentStart::Failed;
  AddPrintRow(list, {"A", "2", true});
  EXPECT_EQ(Print(), PrintOutcome::Failed);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("打印机出错，没有打印任何标签！")});
}

TEST_F(PrintJobTest, APrinterThatStopsLeavesOutTheRestAndSaysSo) {
  Settings();
  target.failNewPageAt = 1;
  AddPrintRow(list, {"A", "25", true});
  EXPECT_EQ(Print(), PrintOutcome::Failed);
  EXPECT_EQ(Texts().size(), 10u);  // the first page only
  EXPECT_EQ(target.Only("page").size(), 1u);
  EXPECT_EQ(target.Only("copy").size(), 1u);  // the next copy is still tried
  EXPECT_EQ(target.lines.back(), "end");
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("打印机出错，标签没有全部打印！")});
}

TEST_F(PrintJobTest, APageWithoutSlotsWarnsAndPrintsNothing) {
  for (const std::string columns : {"0", "-2", "abc"}) {
    target.lines.clear();
    dialogs.shown.clear();
    Settings({"Autosuan=0", "Pouto=" + columns});
    settings.pageSetup.Rows = 5;
    list.ClearRows();
    AddPrintRow(list, {"A", "2", true});
    EXPECT_EQ(Print(), PrintOutcome::NoLabelSlot);
    EXPECT_TRUE(target.Only("start").empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(list.CellText(0, labeltest::ColLastPrinted), "0");
  }
  // No rows, as after a label height of 0 without auto-compute.
  Settings({"Autosuan=0", "Pouto=2"});
  settings.pageSetup.Rows = 0;
  EXPECT_EQ(Print(), PrintOutcome::NoLabelSlot);
}

TEST_F(PrintJobTest, WithoutAutoComputeTheRowsInMemoryAndTheStoredColumnsHold) {
  Settings({"lawidth=60.00", "Autosuan=0", "Pouto=3", "OrderSun=1", "PrinBorder=1"});
  settings.pageSetup.Rows = 2;
  AddPrintRow(list, {"A", "7", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(settings.pageSetup.Rows, 2);
  const std::vector<std::string> rects = target.Only("rect");
  ASSERT_EQ(rects.size(), 7u);
  // Column order: slots 1 and 2 are the first column, top to bottom.
  EXPECT_EQ(rects[0], "rect 500 400 6500 5900");
  EXPECT_EQ(rects[1], "rect 500 6100 6500 11600");
  EXPECT_EQ(rects[2], "rect 6700 400 12700 5900");
  EXPECT_EQ(rects[5], "rect 12900 6100 18900 11600");
  EXPECT_EQ(rects[6], "rect 500 400 6500 5900");  // the second page
  EXPECT_EQ(target.Only("page").size(), 2u);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("商品条码标签打印完成！")});
}

TEST_F(PrintJobTest, TypedRowsAndColumnsBeyondThePaperAreCutWithOneWarning) {
  // 90 x 55 mm labels on A4: 5 rows and 2 columns fit whole; the text "A"
  // in a label's top-left corner lies on the paper down to the sixth row
  // (from 289 mm) and across to the third column (from 189 mm), whose
  // outlines the paper's edge cuts.
  struct Case {
    int32_t rows;
    std::string columns;
    std::string grid;  // the grid printed, "" when no warning
  };
  for (const Case& c : {Case{9, "2", "6 x 2"}, Case{3, "4", "3 x 3"}, Case{7, "3", "6 x 3"}, Case{6, "3", ""}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + c.columns);
    Settings({"Autosuan=0", "Pouto=" + c.columns, "PrinBorder=1"});
    settings.pageSetup.Rows = c.rows;
    list.ClearRows();
    target.lines.clear();
    dialogs.shown.clear();
    AddPrintRow(list, {"A", "30", true, "", "1", "0"});
    EXPECT_EQ(Print(), PrintOutcome::Printed);
    std::vector<std::string> expected;
    if (!c.grid.empty())
      expected.push_back(Gbk("设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：") + " " + c.grid);
    expected.push_back(Gbk("商品条码标签打印完成！"));
    EXPECT_EQ(Messages(), expected);
    // What every label draws lies on the paper, and every one is counted.
    EXPECT_EQ(target.Only("rect").size(), 30u);
    const std::vector<TextWrite> texts = Texts();
    ASSERT_EQ(texts.size(), 30u);
    for (const TextWrite& text : texts)
      EXPECT_TRUE(text.x >= 0 && text.y >= 0 && text.x < 2100 && text.y < 2970 - 30) << text;
    EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "30");
    EXPECT_EQ(settings.pageSetup.Rows, c.rows);  // what the user typed stays
  }
}

TEST_F(PrintJobTest, ALabelPrinterPrintsOneLabelOfItsSizePerPageWhateverTheGrid) {
  for (const char* autoCompute : {"Autosuan=0", "Autosuan=1"}) {
    SCOPED_TRACE(autoCompute);
    // Paper, margins, columns and orientation left from a sheet printer.
    Settings({"printype=1", autoCompute, "lawidth=60.00", "lahight=40.00", "Pouto=3", "PaperDirec=1", "PrinBorder=1"});
    settings.pageSetup.Rows = 4;
    list.ClearRows();
    target.lines.clear();
    AddPrintRow(list, {"A", "3", true, "", "1", "0"});
    EXPECT_EQ(Print(), PrintOutcome::Printed);
    EXPECT_EQ(target.Only("start"), std::vector<std::string>{"start 6000 4000 0 0"});
    EXPECT_EQ(target.Only("rect"), std::vector<std::string>(3, "rect 0 0 6000 4000"));
    EXPECT_EQ(target.Only("page").size(), 3u);
    EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "3");
  }
}

TEST_F(PrintJobTest, ALabelTooLargeForThePaperPrintsOnlyWhereItsItemsLieOnIt) {
  const char* const warning = "警告：纸张尺寸小于标签尺寸！";
  const char* const done = "商品条码标签打印完成！";
  struct Case {
    std::vector<std::string> lines;
    std::vector<const char*> messages;
    std::vector<std::string> rects;  // of the three labels
    size_t pages;
  };
  const Case cases[] = {
      // Auto-compute warns and lays out one column of the 5 rows that fit;
      // each label's item lies on the paper, its outline does not.
      {{"Autosuan=1", "lawidth=300", "lahight=55"},
       {warning, done},
       {"rect 500 400 30500 5900", "rect 500 6100 30500 11600", "rect 500 11800 30500 17300"},
       1},
      // Wider and higher: one label a page, and still one warning for the job.
      {{"Autosuan=1", "lawidth=300", "lahight=400"}, {warning, done}, std::vector<std::string>(3, "rect 500 400 30500 40400"), 3},
      // One typed label a page, with the warning auto-compute gives.
      {{"Autosuan=0", "lawidth=300", "lahight=55"}, {warning, done}, std::vector<std::string>(3, "rect 500 400 30500 5900"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1] + " " + c.lines[2] + " " + c.lines[0]);
    std::vector<std::string> lines = c.lines;
    lines.push_back("PrinBorder=1");
    Settings(lines);
    settings.pageSetup.Rows = 1;
    list.ClearRows();
    target.lines.clear();
    dialogs.shown.clear();
    AddPrintRow(list, {"A", "3", true, "", "1", "0"});
    EXPECT_EQ(Print(), PrintOutcome::Printed);
    std::vector<std::string> messages;
    for (const char* message : c.messages) messages.push_back(Gbk(message));
    EXPECT_EQ(Messages(), messages);
    EXPECT_EQ(target.Only("rect"), c.rects);
    EXPECT_EQ(target.Only("page").size(), c.pages);
    EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "3");
  }

  // None whose item lies on the paper: refused, naming the label size alone.
  Settings({"Autosuan=1", "lawidth=300", "lahight=55", "PrinBorder=1"}, {},
           "Dalitxt1=品名,250,0,30,10,Arial,9,0,0,0,700");
  list.ClearRows();
  target.lines.clear();
  dialogs.shown.clear();
  AddPrintRow(list, {"A", "3", true, "", "1", "0"});
  EXPECT_EQ(Print(), PrintOutcome::NoLabelSlot);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("标签大于纸张，纸张上排不下任何标签，请检查标签尺寸和纸张尺寸！")});
  EXPECT_TRUE(target.Only("start").empty());
  EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "0");
}

TEST_F(PrintJobTest, ATinyLabelWalksOnlyTheSlotsItPrints) {
  // A page of 0.001 mm labels holds billions of slots; with no name, their
  // item draws nothing that could run past them.
  Settings({"lawidth=0.001", "lahight=0.001", "LeftSpac=0", "TopSpac=0", "PitchLevel=0", "VerticSpac=0",
            "PrinBorder=1", "StartPosit=100000"});
  AddPrintRow(list, {"", "30", true, "", "1", "0"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
  EXPECT_EQ(target.Only("rect").size(), 30u);
  EXPECT_EQ(target.Only("page").size(), 1u);
  EXPECT_EQ(progress.steps, 30);
  EXPECT_GT(settings.pageSetup.Rows, 100000);
}


TEST_F(PrintJobTest, LandscapeTurnsThePageAndTheGrid) {
  Settings({"PaperDirec=1", "PrinBorder=1", "Direction=B"}, {"[StelvaneSettings]", "Direction=B"});
  AddPrintRow(list, {"A", "1", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(target.Only("start"), std::vector<std::string>{"start 21000 29700 1 0"});
  // The page is 297 mm wide: the turned border mirrors through its centre.
  EXPECT_EQ(target.Only("rect"), std::vector<std::string>{"rect 20200 15100 29200 20600"});
}

TEST_F(PrintJobTest, MirroredColumnsStartAtTheRightEdge) {
  Settings({"MirrorLoc=1", "PrinBorder=1"}, {"[StelvaneSettings]", "xoffset=8.9"});
  AddPrintRow(list, {"A", "2", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  // 8 whole dots move every label 1 mm to the right.
  EXPECT_EQ(target.Only("rect"), (std::vector<std::string>{"rect 11600 400 20600 5900", "rect 2400 400 11400 5900"}));
  EXPECT_EQ(Texts(), (std::vector<TextWrite>{{1160, 40, 0, "A"}, {240, 40, 0, "A"}}));
}

TEST_F(PrintJobTest, ATextItemIsWrittenCharacterByCharacterInDevicePixels) {
  Settings({}, {}, "Dalitxt4=价格,1.5,2,60,10,宋体,12,1,0,1,700");
  AddPrintRow(list, {"A", "1", true});
  list.SetCellText(0, labeltest::ColPrice, Gbk("12.5元"));
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  // Box left (1.5 + 5) mm, top (2 + 4) mm: pixels 65 and 60.
  EXPECT_EQ(Texts(), (std::vector<TextWrite>{{65, 60, 0, "1"},
                                             {165, 60, 0, "2"},
                                             {265, 60, 0, "."},
                                             {365, 60, 0, "5"},
                                             {465, 60, 0, Gbk("元")}}));
  const std::vector<std::string>& lines = target.lines;
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  const std::string font = "font " + Gbk("宋体") + " 12 700 1 1 0";
  ASSERT_LT(at(font), static_cast<long>(lines.size()));
  EXPECT_LT(at("unit pixels"), at("moveto 65 60"));
  EXPECT_LT(at("moveto 65 60"), at("unit hundredths"));
  EXPECT_LT(at("brush 0 000000"), at("unit pixels"));
}

TEST_F(PrintJobTest, LinesOfACellFollowEachOtherWithTheLineSpacing) {
  Settings({"Textlinespa=1.00"});
  AddPrintRow(list, {"ab\ncd\r\nef\n", "1", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<TextWrite>{{50, 40, 0, "a"},
                                             {150, 40, 0, "b"},
                                             {50, 350, 0, "c"},
                                             {150, 350, 0, "d"},
                                             {50, 660, 0, "e"},
                                             {150, 660, 0, "f"}}));
}

TEST_F(PrintJobTest, AWideLineIsWrappedInItsHalfWidthForm) {
  Settings();
  AddPrintRow(list, {"１２３４５", "1", true});  // 1000 wide in a 300 wide box
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  // Each piece ends where one more "0" would no longer fit.
  EXPECT_EQ(Texts(), (std::vector<TextWrite>{{50, 40, 0, "1"},
                                             {150, 40, 0, "2"},
                                             {50, 340, 0, "3"},
                                             {150, 340, 0, "4"},
                                             {50, 640, 0, "5"}}));
}

TEST_F(PrintJobTest, ABoxNarrowerThanOneDigitTakesACharacterPerLine) {
  Settings({}, {}, "Dalitxt1=品名,0,0,0.5,10,Arial,9,0,0,0,400");
  AddPrintRow(list, {"ab", "1", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(Texts(), (std::vector<TextWrite>{{50, 40, 0, "a"}, {50, 340, 0, "b"}}));
}

TEST_F(PrintJobTest, AnItemWithoutAColumnDrawsNothing) {
  Settings({}, {}, "Dalitxt10=产地,0,0,30,10,Arial,9,0,0,0,400");
  AddPrintRow(list, {"A", "1", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PrintJobTest, ATurnedPagePrintsUpsideDownMirroredThroughTheCentre) {
  Settings({"PrinBorder=1"}, {"[StelvaneSettings]", "Direction=t"}, "Dalitxt1=品名,5,5,30,10,Arial,9,0,0,0,400");
  AddPrintRow(list, {"AB", "1", true});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  // Box at (1000, 900): pixels 100 and 90 on a page of 2100 x 2970 pixels.
  // The line's box runs from 1800 to 2000 and from 2580 down to 2880.
  EXPECT_EQ(Texts(), (std::vector<TextWrite>{{1900, 2880, -1800, "B"}, {2000, 2880, -1800, "A"}}));
  EXPECT_EQ(target.Only("rect"), std::vector<std::string>{"rect 11500 23800 20500 29300"});
}

TEST_F(PrintJobTest, BordersFollowTheShape) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"shape=0"}, "rect 500 400 9500 5900"},
      {{"shape=1"}, "ellipse 500 400 9500 5900"},
      {{"shape=2"}, "polygon 500 3150 5000 5900 9500 3150 5000 400"},
      {{"shape=3"}, "roundrect 500 400 9500 5900 800 800"},
      {{"shape=3", "shapesize=250"}, "roundrect 500 400 9500 5900 250 250"},
  };
  for (const auto& [lines, expected] : cases) {
    target.lines.clear();
    std::vector<std::string> labelLines = lines;
    labelLines.push_back("PrinBorder=1");
    Settings(labelLines);
    list.ClearRows();
    AddPrintRow(list, {"A", "1", true});
    Print();
    const auto drawn = [&](const std::string& kind) { return target.Only(kind); };
    std::vector<std::string> shapes;
    for (const char* kind : {"rect", "ellipse", "polygon", "roundrect"})
      for (const std::string& s : drawn(kind)) shapes.push_back(s);
    EXPECT_EQ(shapes, std::vector<std::string>{expected});
  }
  // Outlines are drawn with a hollow brush and a solid black pen of width 1.
  const std::vector<std::string>& all = target.lines;
  const auto shape = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("roundrect", 0) == 0; });
  ASSERT_NE(shape, all.end());
  EXPECT_EQ(*(shape - 1), "brush 0 000000");
  EXPECT_EQ(*(shape - 2), "pen solid 1 000000");
}

TEST_F(PrintJobTest, CutLinesAndCutPointsMarkTheCorners) {
  Settings({"PrinBorder=2"});
  AddPrintRow(list, {"A", "1", true});
  Print();
  EXPECT_EQ(target.Only("line"), (std::vector<std::string>{
                                     "line 500 400 700 400", "line 500 400 500 600", "line 9500 400 9300 400",
                                     "line 9500 400 9500 600", "line 9500 5900 9300 5900", "line 9500 5900 9500 5700",
                                     "line 500 5900 700 5900", "line 500 5900 500 5700"}));
  target.lines.clear();
  Settings({"PrinBorder=3"});
  Print();
  const std::vector<std::string> points = target.Only("line");
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points[0], "line 500 400 550 400");
  EXPECT_EQ(points[5], "line 9500 5900 9500 5850");
}

TEST_F(PrintJobTest, TheBarcodeItemAsksForTheStoredSymbolOptions) {
  Settings({}, {}, "Dalitxt2=条码,2,3,40,20,Arial,10,0,0,0,400");
  const PrintJobSettings defaults = ReadPrintJobSettings(settings);
  std::vector<PrintItem> items = LoadPrintItems(list);
  ASSERT_EQ(items.size(), 1u);
  SlotContext context;
  context.surface = &target;
  context.job = &defaults;
  context.pageWidth = 21000;
  context.pageHeight = 29700;
  barcode::BarcodeRequest request = BarcodeItemRequest(context, items[0], "6901234567892", 500, 400);
  EXPECT_EQ(request.surface, &target);
  EXPECT_EQ(request.data, "6901234567892");
  EXPECT_EQ(request.symbology, 99);
  EXPECT_EQ(request.addCheckDigit, 1);
  EXPECT_EQ(request.wideRatio, "2.0");
  EXPECT_EQ(request.rotation, 0);
  EXPECT_EQ(request.textFontSize, 10);
  EXPECT_EQ(request.showText, 1);
  EXPECT_EQ(request.textSide, barcode::TextBelow);
  EXPECT_EQ(request.groupText, 0);
  EXPECT_EQ(request.groupSizes, "");
  EXPECT_EQ(request.textAlign, barcode::AlignSpread);
  EXPECT_EQ(request.quietZoneMarkers, 0);
  EXPECT_EQ(request.starredText, 0);
  EXPECT_FLOAT_EQ(request.textBandFactor, 1.0f);
  EXPECT_FLOAT_EQ(request.scale, 1.0f);
  EXPECT_EQ(request.box.left, 700);
  EXPECT_EQ(request.box.top, 700);
  EXPECT_EQ(request.box.right, 4700);
  EXPECT_EQ(request.box.bottom, 2700);

  Settings({"codetype=24", "CheckDigit=0", "showchar=1", "charmode=1", "barcmode=1"});
  PrintJobSettings changed = ReadPrintJobSettings(settings);
  context.job = &changed;
  request = BarcodeItemRequest(context, items[0], "x", 500, 400);
  EXPECT_EQ(request.symbology, 24);
  EXPECT_EQ(request.groupText, 1);
  EXPECT_EQ(request.groupSizes, "5,5,5,5");
  EXPECT_EQ(request.groupSeparator, "");
  EXPECT_EQ(request.addCheckDigit, 0);
  EXPECT_EQ(request.showText, 0);
  EXPECT_EQ(request.textSide, barcode::TextAbove);
  EXPECT_EQ(request.rotation, 180);

  // A turned page mirrors the box through the page centre and turns the symbol.
  changed.upright = false;
  request = BarcodeItemRequest(context, items[0], "x", 500, 400);
  EXPECT_EQ(request.rotation, 0);
  EXPECT_EQ(request.box.left, 21000 - 700 - 4000);
  EXPECT_EQ(request.box.top, 29700 - 700 - 2000);
  EXPECT_EQ(request.box.right, 21000 - 700);
  EXPECT_EQ(request.box.bottom, 29700 - 700);
  changed.barcodeTurned = false;
  EXPECT_EQ(BarcodeItemRequest(context, items[0], "x", 500, 400).rotation, 180);
}

TEST_F(PrintJobTest, LabelsAnOffsetPushesPastThePaperEdgeAreLeftOut) {
  // The offset pushes the item of the first column past the paper's left
  // edge and that of the first row past its top edge: 4 rows of 1 column stay.
  Settings({"LeftSpac=0", "TopSpac=0", "PrinBorder=1"},
           {"[StelvaneSettings]", "xoffset=-48", "yoffset=-24"}, "Dalitxt1=品名,3,2,30,10,Arial,9,0,0,0,400");
  AddPrintRow(list, {"A", "5", true, "", "1", "0"});
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            Gbk("设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列：") + " 4 x 1",
                            Gbk("商品条码标签打印完成！")}));
  const std::vector<std::string> rects = target.Only("rect");
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[0], "rect 8600 5400 17600 10900");
  EXPECT_EQ(rects[3], "rect 8600 22500 17600 28000");
  EXPECT_EQ(rects[4], "rect 8600 5400 17600 10900");  // the second page
  EXPECT_EQ(target.Only("page").size(), 2u);
  // Each label's items stand where the label does: 3 mm and 2 mm inside it.
  EXPECT_EQ(Texts().front(), (TextWrite{890, 560, 0, "A"}));
  EXPECT_EQ(list.CellText(0, labeltest::ColTotalPrinted), "5");

  // Half as far, the items stay on the paper: every label prints, its
  // outline cut by the paper's edges.
  Settings({"LeftSpac=0", "TopSpac=0", "PrinBorder=1"},
           {"[StelvaneSettings]", "xoffset=-16", "yoffset=-8"}, "Dalitxt1=品名,3,2,30,10,Arial,9,0,0,0,400");
  target.lines.clear();
  dialogs.shown.clear();
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(Messages(), std::vector<std::string>{Gbk("商品条码标签打印完成！")});
  EXPECT_EQ(target.Only("rect").front(), "rect -200 -100 8800 5400");
  EXPECT_EQ(Texts().front(), (TextWrite{10, 10, 0, "A"}));
  EXPECT_EQ(target.Only("page").size(), 1u);
}

TEST_F(PrintJobTest, SettingsAreReadAnewAndRefreshTheProgramRecord) {
  Settings({"lawidth=70", "lahight=37", "paperwi=210", "paperhi=297", "LeftSpac=0", "TopSpac=0.5", "PitchLevel=0",
            "VerticSpac=0", "shape=1", "shapesize=12"});
  AddPrintRow(list, {"A", "1", true});
  settings.pageSetup.Rows = 99;
  EXPECT_EQ(Print(), PrintOutcome::Printed);
  EXPECT_EQ(settings.pageSetup.Rows, 8);
  EXPECT_EQ(settings.labelSetup.LabelWidth, "70");
  EXPECT_EQ(settings.labelSetup.Shape, 1);
  EXPECT_EQ(settings.labelSetup.CornerSize, 12);
  EXPECT_FALSE(settings.pageSetup.ShowPrinterDialog);
  EXPECT_EQ(progress.steps, 1);
}

}  // namespace
