// A print that one row's data keeps from printing whole names that row and
// prints nothing: a text past the label's edge, a quantity past the most
// labels one job prints. A job stopped by the user prints, keeps and counts
// nothing. Real print job into a PDF file, real goods database.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "goods/goods_database.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "label/print_job.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"
#include "platform/text.h"
#include "support/pdf_pages.h"
#include "support/print_labels_run.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;

class PrintRowRefusalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini",
                               program.SettingsPath(), std::filesystem::copy_options::overwrite_existing);
    pdf = program.File("labels.pdf");
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection)) << platform::GbkToUtf8(connection.LastError());
    testsupport::AddPrintPageColumns(list);
  }

  void Set(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values)
      ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "Labelparameter", key, value));
  }
  void Fill() { goods::FillListFromQuery(connection, list, goods::PrintListQuery(""), 0, false, nullptr, false); }
  int Column(const char* key, const char* title) { return testsupport::PrintListColumn(list, key, title); }
  // Marks every row with this quantity.
  void MarkAll(const std::string& quantity) {
    for (int row = 0; row < list.RowCount(); ++row) {
      list.SetRowChecked(row, true);
      list.SetCellText(row, Column("MainWinListVewe1", "打印数量"), quantity);
    }
  }
  int RowOf(const std::string& goodsNumber) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (list.CellText(row, Column("MainWinListVewe13", "商品编号")) == goodsNumber) return row;
    return -1;
  }

  // Prints into the PDF file; the printer dialog, when the settings show
  // it, is answered with one copy unless the test answers it.
  label::PrintOutcome Print(label::PrintProgress* progress = nullptr) {
    if (dialogs.printerAnswers.empty()) dialogs.printerAnswers = {{true, 1}};
    platform::PrintSurface surface;
    surface.SetPdfOutput(pdf);
    label::LabelSettings settings;
    return label::PrintLabels(surface, list, &connection, settings, progress);
  }

  // Every goods row's "last/total", in ID order.
  std::vector<std::string> Stored() {
    std::vector<std::string> counts;
    auto records = connection.RunQuery("select item_prinum, item_totalpri from tGoods order by ID");
    for (; records && !records->IsEnd(); records->MoveNext())
      counts.push_back(records->Field(0) + "/" + records->Field(1));
    return counts;
  }
  // The messages shown, UTF-8; forgets them.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.shown)
      if (shown.kind == "message") texts.push_back(platform::GbkToUtf8(shown.text));
    dialogs.shown.clear();
    return texts;
  }

  testsupport::TempProgramDir program;
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider provider{&dialogs};
  platform::DatabaseConnection connection;
  platform::ListView list;
  std::string pdf;
};

// A label printer's label of 50.55 x 37 mm: one goods name longer than the
// others runs past its right edge. The refusal names that row; without it
// the other labels print.
TEST_F(PrintRowRefusalsTest, OneLongNameAmongThirtyRowsIsRefusedByItsRow) {
  Set({{"printype", "1"}, {"lawidth", "50.55"}});
  // The barcode moved onto the narrower label; the name keeps its box.
  ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "ListPrinterSettings", "Dalitxt2",
                                     Gbk("条码,8.00,9.50,40.00,26.00,DejaVu Sans,8,0,0,0,400")));
  ASSERT_TRUE(connection.ExecuteStatement(Gbk("update tGoods set item_name='特级冷压初榨橄榄油礼盒装' where item_no='0017'")));
  const std::vector<std::string> before = Stored();
  Fill();
  ASSERT_EQ(list.RowCount(), 30);
  MarkAll("1");
  const int row = RowOf("0017");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Print(), label::PrintOutcome::ItemsOffLabel);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"这些行的数据使标签上的项目超出了标签的边缘，这样的标签打印不全，没有打印任何标签，"
                                     "请修改这些行的数据，或在标签设计中调整这些项目的位置和大小：\r\n第" +
                                     std::to_string(row + 1) + "行[特级冷压初榨橄榄油礼盒装] 品名：右边"});
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Stored(), before);

  // An item that crosses with every row's data crosses by the design: no
  // row is named for it.
  ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "ListPrinterSettings", "Dalitxt2",
                                     Gbk("条码,28.00,9.50,40.00,26.00,DejaVu Sans,8,0,0,0,400")));
  EXPECT_EQ(Print(), label::PrintOutcome::ItemsOffLabel);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"这些行的数据使标签上的项目超出了标签的边缘，这样的标签打印不全，没有打印任何标签，"
                                     "请修改这些行的数据，或在标签设计中调整这些项目的位置和大小：\r\n条码：右边\r\n第" +
                                     std::to_string(row + 1) + "行[特级冷压初榨橄榄油礼盒装] 品名：右边"});
  ASSERT_TRUE(platform::WriteSetting(program.SettingsPath(), "ListPrinterSettings", "Dalitxt2",
                                     Gbk("条码,8.00,9.50,40.00,26.00,DejaVu Sans,8,0,0,0,400")));

  list.SetRowChecked(row, false);
  EXPECT_EQ(Print(), label::PrintOutcome::Printed);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"商品条码标签打印完成！"});
  EXPECT_EQ(testsupport::PdfPageCount(pdf), 29);
}

// A quantity that takes the job past 10,000,000 labels is refused before
// anything prints, naming the row where the labels pass the bound.
TEST_F(PrintRowRefusalsTest, AJobPastTheMostLabelsIsRefusedAtOnceNamingTheRow) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> quantities;  // list row, quantity; the other rows unmarked
    int named;                                            // the list row named
  };
  const Case cases[] = {
      {"eighteen digits", {{0, "2"}, {2, "999999999999999999"}}, 2},
      {"an exponent", {{1, "1e18"}}, 1},
      {"two rows together", {{0, "6000000"}, {3, "1"}, {4, "4000000"}}, 4},
  };
  Fill();
  const std::vector<std::string> before = Stored();
  const int quantity = Column("MainWinListVewe1", "打印数量");
  const int name = Column("MainWinListVewe3", "品名");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, false);
    for (const auto& [row, labels] : c.quantities) {
      list.SetRowChecked(row, true);
      list.SetCellText(row, quantity, labels);
    }
    EXPECT_EQ(Print(), label::PrintOutcome::TooManyLabels);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"第" + std::to_string(c.named + 1) + "行[" +
                                       platform::GbkToUtf8(list.CellText(c.named, name)) + "] [打印数量] " +
                                       list.CellText(c.named, quantity) +
                                       "：到这一行，本次打印的标签超过了一次最多能打印的张数，没有打印任何标签。"
                                       "一次最多打印： 10000000"});
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(Stored(), before);
  }
}

// A goods name or a quantity too long for a message is cut after 40
// characters with "…" in every refusal that names its row.
TEST_F(PrintRowRefusalsTest, ALongNameOrQuantityIsCutInTheRowsRefusal) {
  std::string longName, cutName;
  for (int i = 0; i < 313; ++i) longName += i < 312 ? "长" : "尾";
  for (int i = 0; i < 40; ++i) cutName += "长";
  cutName += "…";
  const std::string longQuantity = std::string(300, '1') + ".5";
  ASSERT_TRUE(connection.ExecuteStatement("update tGoods set item_name='" + Gbk(longName) + "' where item_no='0017'"));
  Fill();
  const int row = RowOf("0017");
  ASSERT_GE(row, 0);
  const std::string named = "第" + std::to_string(row + 1) + "行[" + cutName + "] ";
  const int quantity = Column("MainWinListVewe1", "打印数量");
  struct Case {
    const char* what;
    std::string quantity;
    label::PrintOutcome outcome;
    std::string message;
  };
  const Case cases[] = {
      {"a quantity not whole", "2.7", label::PrintOutcome::QuantityRefused,
       named + "[打印数量] 2.7：不是能够准确打印的整数，没有打印任何标签。"},
      {"a long quantity", longQuantity, label::PrintOutcome::QuantityRefused,
       named + "[打印数量] " + std::string(40, '1') + "…：不是能够准确打印的整数，没有打印任何标签。"},
      {"too many labels", "999999999999999999", label::PrintOutcome::TooManyLabels,
       named + "[打印数量] 999999999999999999：到这一行，本次打印的标签超过了一次最多能打印的张数，没有打印任何标签。"
               "一次最多打印： 10000000"},
      {"past the label's edge", "1", label::PrintOutcome::ItemsOffLabel,
       "这些行的数据使标签上的项目超出了标签的边缘，这样的标签打印不全，没有打印任何标签，"
       "请修改这些行的数据，或在标签设计中调整这些项目的位置和大小：\r\n" + named + "品名：底边"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.SetRowChecked(row, true);
    list.SetCellText(row, quantity, c.quantity);
    EXPECT_EQ(Print(), c.outcome);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
}

// The copies chosen in the printer dialog count too.
TEST_F(PrintRowRefusalsTest, CopiesThatTakeTheJobPastTheMostLabelsPrintNothing) {
  Fill();
  const std::vector<std::string> before = Stored();
  for (int row = 0; row < list.RowCount(); ++row) list.SetRowChecked(row, row == 0);
  list.SetCellText(0, Column("MainWinListVewe1", "打印数量"), "4000000");
  dialogs.printerAnswers = {{true, 3}};
  EXPECT_EQ(Print(), label::PrintOutcome::TooManyLabels);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"本次打印的标签（张数乘以份数）超过了一次最多能打印的张数，"
                                                     "没有打印任何标签。一次最多打印： 10000000 < 4000000 x 3"});
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Stored(), before);
}

// Presses a key or closes the list's window once, after a few labels, and
// waits long enough that the job looks for it before the next label.
class UserAtLabel : public label::PrintProgress {
 public:
  UserAtLabel(int64_t at, std::function<void()> act) : at_(at), act_(std::move(act)) {}
  void Step() override {
    if (++steps_ != at_) return;
    act_();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  int64_t Steps() const { return steps_; }

 private:
  int64_t at_;
  std::function<void()> act_;
  int64_t steps_ = 0;
};

// Esc or the window's close during a print asks whether to stop; a stopped
// print leaves no file, records no count and shows the old counts again.
TEST_F(PrintRowRefusalsTest, AStopDuringAPrintLeavesNothingCountedAndNoFile) {
  const std::string question = "是否停止打印？停止后不打印任何标签，也不记录打印数量。";
  struct Case {
    const char* name;
    std::function<void(platform::ListView&)> act;
    int answer;
    const char* quantity;
  };
  const auto escape = [](platform::ListView& view) {
    QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  };
  const auto close = [](platform::ListView& view) { QCoreApplication::postEvent(&view, new QCloseEvent); };
  const Case cases[] = {
      {"Esc, stopped", escape, platform::AnswerYes, "100"},
      {"the window closed, stopped", close, platform::AnswerYes, "100"},
      {"Esc, printing on", escape, platform::AnswerNo, "2"},
  };
  list.resize(800, 400);
  list.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(pdf);
    list.ClearRows();
    Fill();
    MarkAll(c.quantity);
    const std::vector<std::string> before = Stored();
    const std::vector<std::string> shownBefore = testsupport::ShownPrintCounts(list);
    dialogs.messageAnswers = {c.answer};
    UserAtLabel user(5, [&] { c.act(list); });
    const label::PrintOutcome outcome = Print(&user);
    if (c.answer == platform::AnswerYes) {
      EXPECT_EQ(outcome, label::PrintOutcome::Stopped);
      EXPECT_EQ(TakeMessages(), (std::vector<std::string>{question, "打印已停止，没有打印任何标签，打印数量也没有记录。"}));
      EXPECT_FALSE(std::filesystem::exists(pdf));
      EXPECT_EQ(Stored(), before);
      EXPECT_EQ(testsupport::ShownPrintCounts(list), shownBefore);
      EXPECT_LT(user.Steps(), 3000);
      EXPECT_TRUE(list.isVisible());
    } else {
      EXPECT_EQ(outcome, label::PrintOutcome::Printed);
      EXPECT_EQ(TakeMessages(), (std::vector<std::string>{question, "商品条码标签打印完成！"}));
      EXPECT_EQ(user.Steps(), 60);
      EXPECT_EQ(testsupport::PdfPageCount(pdf), 3);  // 60 labels, 24 a page
    }
  }
}

// A print list row without an ID is not counted on any goods row: it is
// reported, and the goods row of its number keeps its counts.
TEST_F(PrintRowRefusalsTest, ARowWithoutAnIdIsNotCounted) {
  Fill();
  std::vector<std::string> cells;
  for (int column = 0; column < list.ColumnCount(); ++column) cells.push_back(list.CellText(0, column));
  list.ClearRows();
  list.AddRow(cells, std::nullopt);
  MarkAll("2");
  const std::vector<std::string> before = Stored();
  EXPECT_EQ(Print(), label::PrintOutcome::CountsNotRecorded);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"标签已打印 2 张，但它们的打印数量没能记入商品数据库：\r\n"
                                                     "商品编号 0001：这一行已不在商品数据库中"});
  EXPECT_EQ(Stored(), before);
}

}  // namespace
