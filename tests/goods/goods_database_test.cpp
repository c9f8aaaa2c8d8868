/*
 * Tests the goods database layer against a real SQLite file in a temporary program directory. The
 * fixture builds a program directory holding the sample database, only its schema, or no file,
 * moves into an empty current directory, and opens the file into db_ when one exists. The tests
 * cover the path the run keeps, the SQL text helpers, the statement helpers, the list fills and
 * their markers, reads that fail on a locked or damaged file, indexes made on open, the class
 * lists, the list queries with their aliases, and the print-count writes. The goods functions are
 * checked only through what they return and what they leave in the lists and in the file.
 */
#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/disk_faults.h"
#include "support/temp_program_dir.h"
#include "support/window_steps.h"

namespace {

using goods::SqlLiteral;
using platform::Gbk;
using platform::ListView;
using testsupport::TempProgramDir;

namespace fs = std::filesystem;

// Runs the test inside an empty current directory, so a database lying in
// the test's working folder never stands in for the program directory's.
class ScopedCurrentDirectory {
 public:
  // previous_ is set before the body runs, so the folder the test started in is saved before the
  // switch; create_directories does nothing if the folder already exists.
  explicit ScopedCurrentDirectory(const std::string& path) : previous_(fs::current_path()) {
    fs::create_directories(path);
    fs::current_path(path);
  }
  // Members are destroyed in reverse order of declaration, so db_ closes before this restores the
  // folder, and this runs before dir_ goes.
  ~ScopedCurrentDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// The default constructor gives the sample database; the two fixtures below pass SchemaOnly or
// None to the same constructor.
class GoodsDatabaseTest : public ::testing::Test {
 protected:
  // cwd_ is built from dir_.File("cwd"), so dir_ must stay declared before cwd_: members are
  // initialised in the order they are declared, not in the order of this list.
  explicit GoodsDatabaseTest(TempProgramDir::Database database = TempProgramDir::Database::Sample)
      : dir_(database), cwd_(dir_.File("cwd")) {}

  // With no database file SetUp opens nothing, so MissingGoodsDatabaseTest starts with db_ closed
  // and calls OpenGoodsDatabase itself.
  void SetUp() override {
    if (fs::exists(dir_.DatabasePath())) {
      ASSERT_TRUE(goods::OpenGoodsDatabase(db_)) << db_.LastError();
    }
  }

  // A list with the marker column and the given titles and alignments.
  static void AddColumns(ListView& list, const std::vector<std::pair<std::string, int>>& columns) {
    // Column 0 is the untitled marker column, 20 wide, so data columns start at 1; this is why
    // every CellText in these tests counts from 1.
    list.AddColumn("", 20);
    for (const auto& [title, alignment] : columns) list.AddColumn(title, 80, alignment);
  }

  // The goods list as the main window titles it (price right, class centred).
  static void AddGoodsColumns(ListView& list) {
    // With the marker first, the goods number is column 1, the name 2, the class 3, the barcode 4,
    // the price 5, and so on up to the ingredients at 9; a column added afterwards is column 10.
    AddColumns(list, {{Gbk("商品编号"), ListView::AlignLeft},
                      {Gbk("品名"), ListView::AlignLeft},
                      {Gbk("品类"), ListView::AlignCentre},
                      {Gbk("条码"), ListView::AlignLeft},
                      {Gbk("价格"), ListView::AlignRight},
                      {Gbk("保质期"), ListView::AlignLeft},
                      {Gbk("净含量"), ListView::AlignLeft},
                      {Gbk("生产标准号"), ListView::AlignLeft},
                      {Gbk("配料"), ListView::AlignLeft}});
  }

  // The has-condition flag is derived from the text, so Count("tGoods") counts the whole table;
  // the count comes back as text, and as "" when the statement fails (see
  // FailedStatementsReportFailure).
  std::string Count(const std::string& table, const std::string& condition = {}) {
    return goods::CountRows(db_, table, condition, !condition.empty());
  }

  // Declared before cwd_ because cwd_'s path is taken from it.
  TempProgramDir dir_;
  ScopedCurrentDirectory cwd_;
  // Opened by SetUp when a file exists; tests may close and reopen it.
  platform::DatabaseConnection db_;
};

class EmptyGoodsDatabaseTest : public GoodsDatabaseTest {
 protected:
  EmptyGoodsDatabaseTest() : GoodsDatabaseTest(TempProgramDir::Database::SchemaOnly) {}
};

class MissingGoodsDatabaseTest : public GoodsDatabaseTest {
 protected:
  MissingGoodsDatabaseTest() : GoodsDatabaseTest(TempProgramDir::Database::None) {}
};

// ---- opening -------------------------------------------------------------

TEST_F(GoodsDatabaseTest, OpensTheProgramDirectoryDatabase) {
  EXPECT_TRUE(db_.IsOpen());
  EXPECT_EQ(goods::ResolveGoodsDatabasePath(), dir_.DatabasePath());
  // The sample file holds 5 classes and 30 goods; later counts build on these numbers.
  EXPECT_EQ(Count("tClass"), "5");
  EXPECT_EQ(Count("tGoods"), "30");
}

TEST_F(GoodsDatabaseTest, CurrentDirectoryComesFirstAndThePathIsKeptForTheRun) {
  // Clears the path the fixture's open already resolved and kept, so the next open resolves again
  // and finds the copy in the current directory.
  goods::ResetGoodsDatabasePath();
  fs::copy_file(dir_.DatabasePath(), dir_.File("cwd/StelvaneDB.db"));
  platform::DatabaseConnection inCwd;
  // The marker row goes only into the program directory's file, so a count of 0 through inCwd
  // below proves inCwd opened the copy.
  ASSERT_TRUE(goods::InsertRow(db_, "tClass", "(item_clsno,item_clsname) values ('99','program')"));
  ASSERT_TRUE(goods::OpenGoodsDatabase(inCwd)) << inCwd.LastError();
  const std::string resolved = goods::ResolveGoodsDatabasePath();
  EXPECT_EQ(resolved, dir_.File("cwd/StelvaneDB.db"));
  EXPECT_EQ(resolved.front(), '/');  // absolute, so a later change of folder does not matter
  EXPECT_EQ(goods::CountRows(inCwd, "tClass", "[item_clsno]='99'", true), "0");

  // Leaving the folder and removing the file do not move the connection to another file.
  fs::current_path(dir_.Path());
  platform::DatabaseConnection later;
  // A new open after leaving the folder still reads the kept absolute path, not the program
  // directory's file, since the marker row is still absent.
  ASSERT_TRUE(goods::OpenGoodsDatabase(later));
  EXPECT_EQ(goods::ResolveGoodsDatabasePath(), resolved);
  EXPECT_EQ(goods::CountRows(later, "tClass", "[item_clsno]='99'", true), "0");
  later.Close();
  inCwd.Close();
  // Both connections are closed before the file is removed.
  fs::remove(resolved);
  platform::DatabaseConnection gone;
  EXPECT_FALSE(goods::OpenGoodsDatabase(gone));  // NoCreat: never a new empty file
  EXPECT_FALSE(fs::exists(resolved));
  EXPECT_FALSE(gone.LastError().empty());
}

TEST_F(MissingGoodsDatabaseTest, MissingFileFailsWithAMessage) {
  // With no file anywhere, resolving gives an empty path and the open's message names the expected
  // file.
  EXPECT_EQ(goods::ResolveGoodsDatabasePath(), "");
  EXPECT_FALSE(goods::OpenGoodsDatabase(db_));
  EXPECT_FALSE(db_.IsOpen());
  EXPECT_NE(db_.LastError().find("StelvaneDB.db"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_.DatabasePath()));
}

// ---- SQL texts -----------------------------------------------------------

TEST(GoodsSql, LiteralsDoubleSingleQuotes) {
  // Each single quote is doubled and the whole value wrapped in single quotes: "''" becomes two
  // wrapping quotes around four inner ones, six in all; an empty value becomes "''".
  const std::pair<std::string, std::string> cases[] = {
      {"", "''"},
      {"abc", "'abc'"},
      {"O'Brien", "'O''Brien'"},
      {"''", "''''''"},
      {Gbk("中'文"), "'" + Gbk("中") + "''" + Gbk("文") + "'"},
  };
  for (const auto& [value, literal] : cases) EXPECT_EQ(SqlLiteral(value), literal) << value;
}

TEST(GoodsSql, UsableColumnNamesAndTheirQuotedForm) {
  // Brackets, quotes, semicolons and other punctuation are accepted since QuotedColumn
  // double-quotes them; empty names, control characters, DEL and a lead byte with nothing after it
  // are refused.
  const std::pair<std::string, bool> cases[] = {
      {"colour", true},
      {Gbk("颜色 2"), true},
      {"\xB0\x5D", true},  // a two-byte character whose trail byte is 0x5D
      {"a]b", true},
      {"[q]", true},
      {"what?", true},
      {"a;b", true},
      {"x{y}", true},
      {"it's", true},
      {"say \"hi\"", true},
      {"", false},
      {"a\tb", false},
      {"a\nb", false},
      {"a\x7F", false},
      {"a\x81", false},  // a lead byte with no trail: no character the driver could name
  };
  for (const auto& [name, usable] : cases) EXPECT_EQ(goods::IsUsableColumnName(name), usable) << name;
  // QuotedColumn wraps the name in double quotes and doubles any double quote inside; brackets are
  // left as they stand.
  EXPECT_EQ(goods::QuotedColumn("a;b"), "\"a;b\"");
  EXPECT_EQ(goods::QuotedColumn("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(goods::QuotedColumn("[q]"), "\"[q]\"");
}

TEST(GoodsSql, DateTextHasNoLeadingZeros) {
  // Only year, month and day are set; the second argument of FormatDateText moves the date by that
  // many days, as the cases show.
  auto date = [](int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    return tm;
  };
  EXPECT_EQ(goods::FormatDateText(date(2011, 7, 5), 0), "2011-7-5");
  // 2011-12-31 plus one day crosses into the next year; 2012-2-28 plus one gives the leap day, and
  // 2012-3-1 minus one comes back to it.
  EXPECT_EQ(goods::FormatDateText(date(2011, 12, 31), 1), "2012-1-1");
  EXPECT_EQ(goods::FormatDateText(date(2012, 2, 28), 1), "2012-2-29");
  EXPECT_EQ(goods::FormatDateText(date(2012, 3, 1), -1), "2012-2-29");
}

// ---- statement helpers ---------------------------------------------------

TEST_F(GoodsDatabaseTest, ValuesAreStoredExactlyAsTyped) {
  // Values that would break or change a statement if pasted in unquoted: quotes, brackets, a
  // percent sign, semicolons with a second statement, an empty value and spaces at both ends.
  const std::string values[] = {
      "O'Brien's",
      "[a]]b]",
      "100%",
      "a;b; drop table tGoods;",
      Gbk("中文“引号”'单引号'"),
      "'",
      "",
      " x ",
      "\xB0\x5D"
      "5",  // trail byte 0x5D (']')
  };
  // Each value is stored under its own number T0, T1, …, which is then the key it is read back by.
  int n = 0;
  for (const std::string& value : values) {
    const std::string number = "T" + std::to_string(n++);
    ASSERT_TRUE(goods::InsertRow(
        db_, "tGoods", "([item_no],[item_name]) values (" + SqlLiteral(number) + "," + SqlLiteral(value) + ")"))
        << db_.LastError();
    const std::string condition = "[item_no]=" + SqlLiteral(number);
    EXPECT_EQ(goods::ReadField(db_, "tGoods", "item_name", condition), value);
    // Looking the row up by its own value shows the literal matches it byte for byte, not only
    // that it is stored.
    EXPECT_TRUE(goods::RowExists(db_, "tGoods", "[item_name]=" + SqlLiteral(value))) << value;
  }
  // 30 sample rows plus one row per value.
  EXPECT_EQ(Count("tGoods"), std::to_string(30 + n));
}

TEST_F(GoodsDatabaseTest, StatementHelpersWorkOnTheRealFile) {
  EXPECT_TRUE(goods::RowExists(db_, "tClass", "[item_clsno]='02'"));
  // Class numbers are text, so '2' does not match the stored '02'.
  EXPECT_FALSE(goods::RowExists(db_, "tClass", "[item_clsno]='2'"));  // numbers keep their zeros
  EXPECT_EQ(goods::ReadField(db_, "tClass", "item_clsname", "[item_clsno]='02'"), Gbk("零食"));
  // The field name is matched without regard to ASCII case.
  EXPECT_EQ(goods::ReadField(db_, "tClass", "ITEM_CLSNAME", "[item_clsno]='02'"), Gbk("零食"));
  EXPECT_EQ(goods::ReadField(db_, "tClass", "item_clsname", "[item_clsno]='77'"), "");
  // A missing row and a missing field both read as "", so an empty result does not tell them
  // apart.
  EXPECT_EQ(goods::ReadField(db_, "tClass", "no_such_field", "[item_clsno]='02'"), "");
  // The sample file has 8 goods in class 02; the delete below leaves 30 - 8 = 22.
  EXPECT_EQ(Count("tGoods", "[item_clsno]='02'"), "8");

  // One call sets two fields, one of them a quoted text with a quote inside.
  EXPECT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]='12.5',[item_name]=" + SqlLiteral(Gbk("新'名")),
                                "[item_no]='0001'"));
  EXPECT_EQ(goods::ReadField(db_, "tGoods", "item_salpri", "[item_no]='0001'"), "12.5");
  EXPECT_EQ(goods::ReadField(db_, "tGoods", "item_name", "[item_no]='0001'"), Gbk("新'名"));
  // An update or delete that touches no row still succeeds.
  EXPECT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]='1'", "[item_no]='none'"));
  EXPECT_TRUE(goods::DeleteRows(db_, "tGoods", "[item_no]='none'", true));

  EXPECT_TRUE(goods::DeleteRows(db_, "tGoods", "[item_clsno]='02'", true));
  EXPECT_EQ(Count("tGoods"), "22");
  // With the flag false the condition is ignored and every row is deleted, so the text "ignored"
  // is never run.
  EXPECT_TRUE(goods::DeleteRows(db_, "tGoods", "ignored", false));
  EXPECT_EQ(Count("tGoods"), "0");
  EXPECT_FALSE(goods::RowExists(db_, "tGoods", "1=1"));

  // IDs are numbered by the database.
  ASSERT_TRUE(goods::InsertRow(db_, "tClass", "([item_clsno],[item_clsname]) values ('06','x')"));
  // The sample's 5 classes hold IDs 1 to 5, so the next insert gets 6.
  EXPECT_EQ(goods::ReadField(db_, "tClass", "ID", "[item_clsno]='06'"), "6");
}

TEST_F(GoodsDatabaseTest, FailedStatementsReportFailureWithTheDriversMessage) {
  EXPECT_FALSE(goods::InsertRow(db_, "tNothing", "([a]) values ('1')"));
  // The driver's own message names the missing table and is kept in LastError.
  EXPECT_NE(db_.LastError().find("tNothing"), std::string::npos) << db_.LastError();
  EXPECT_FALSE(goods::UpdateRows(db_, "tGoods", "[no_column]='1'", "1=1"));
  EXPECT_FALSE(db_.LastError().empty());
  EXPECT_FALSE(goods::DeleteRows(db_, "tNothing", "1=1", true));
  EXPECT_FALSE(goods::RowExists(db_, "tNothing", "1=1"));
  // A failed count reads as "", not "0".
  EXPECT_EQ(goods::CountRows(db_, "tNothing", "", false), "");
  EXPECT_EQ(goods::ReadField(db_, "tNothing", "ID", "1=1"), "");
  // A success clears the message.
  EXPECT_EQ(Count("tClass"), "5");
  // After a failing call, a successful one resets LastError to empty.
  EXPECT_EQ(db_.LastError(), "");
}

TEST_F(GoodsDatabaseTest, CountRowsEndsWithASemicolonOnlyWithACondition) {
  // The driver's trace file shows the statements as sent.
  const std::string trace = dir_.File("trace.log");
  platform::DatabaseConnection traced;
  // Tracefile= appended to the connection text asks the SQLite ODBC driver to log each statement
  // as prepared.
  ASSERT_TRUE(traced.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath()) + "Tracefile=" + trace + ";"));
  // With the flag false the condition "whatever" is dropped, and the logged statement has no
  // semicolon; with a condition it ends with one, as the two searches below expect.
  EXPECT_EQ(goods::CountRows(traced, "tClass", "whatever", false), "5");
  // Classes 04 and 05 are the two above '03'.
  EXPECT_EQ(goods::CountRows(traced, "tClass", "[item_clsno]>'03'", true), "2");
  traced.Close();
  const std::string log = testsupport::ReadFileBytes(trace);
  EXPECT_NE(log.find("prepare_v2: select count(*) from tClass\n"), std::string::npos) << log;
  EXPECT_NE(log.find("prepare_v2: select count(*) from tClass where [item_clsno]>'03';\n"), std::string::npos) << log;
}

// ---- list helpers --------------------------------------------------------

TEST(GoodsLists, FindColumnByTitleComparesBytesFromTheLeft) {
  // Titles are matched byte for byte from the left: the first of the two equal titles wins (1, not
  // 3), "price" misses "Price", and "" finds the untitled marker column 0.
  ListView list;
  list.AddColumn("", 10);
  list.AddColumn(Gbk("品名"), 10);
  list.AddColumn("Price", 10);
  list.AddColumn(Gbk("品名"), 10);
  EXPECT_EQ(goods::FindColumnByTitle(list, Gbk("品名")), 1);
  EXPECT_EQ(goods::FindColumnByTitle(list, "Price"), 2);
  EXPECT_EQ(goods::FindColumnByTitle(list, "price"), -1);  // byte for byte
  EXPECT_EQ(goods::FindColumnByTitle(list, ""), 0);
  EXPECT_EQ(goods::FindColumnByTitle(list, "x"), -1);
}

// MarkCurrentRow writes the current row's number as text to tag, gives that row image 0 and the
// others -1; with no current row (-1) every image is cleared.
TEST(GoodsLists, MarkCurrentRowMovesTheMarker) {
  ListView list;
  list.AddColumn("", 10);
  list.AddColumn("a", 10);
  for (int i = 0; i < 4; ++i) list.AddRow(i);
  EXPECT_EQ(list.tag, "");
  list.SetCurrentRow(2);
  goods::MarkCurrentRow(list);
  EXPECT_EQ(list.tag, "2");
  EXPECT_EQ(list.RowImage(2), 0);
  list.SetCurrentRow(3);
  goods::MarkCurrentRow(list);
  EXPECT_EQ(list.tag, "3");
  EXPECT_EQ(list.RowImage(2), -1);
  EXPECT_EQ(list.RowImage(3), 0);
  list.SetCurrentRow(-1);
  goods::MarkCurrentRow(list);
  EXPECT_EQ(list.tag, "-1");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.RowImage(i), -1);
}

// The five updates give prices in different forms: a number needing a second decimal, empty, a
// text that is not a number, one that rounds to two decimals, and a large one.
TEST_F(GoodsDatabaseTest, FillsTheGoodsListWithFormattedCells) {
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]='12.5'", "[item_no]='0001'"));
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]=''", "[item_no]='0002'"));
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]=" + SqlLiteral(Gbk("约３元")), "[item_no]='0003'"));
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]='-0.005'", "[item_no]='0004'"));
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_salpri]='1234567.891'", "[item_no]='0005'"));
  ListView list;
  AddGoodsColumns(list);
  // Column 10 is right-aligned with a title no field has, to show such a cell stays empty even
  // where numbers would be formatted.
  list.AddColumn(Gbk("没有的列"), 50, ListView::AlignRight);
  // An empty class gives the whole table; index 0 with no strip and both flags false.
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false);

  ASSERT_EQ(list.RowCount(), 30);
  for (int row = 0; row < 30; ++row) {
    // Each row's value is the goods ID, which in the sample file runs 1 to 30 in list order.
    EXPECT_EQ(list.RowValue(row), row + 1);
    EXPECT_EQ(list.CellText(row, 0), "");  // the marker column is never filled
  }
  EXPECT_EQ(list.CellText(0, 1), "0001");
  EXPECT_EQ(list.CellText(0, 2), Gbk("矿泉水"));
  EXPECT_EQ(list.CellText(0, 3), "01");  // centred: as stored
  EXPECT_EQ(list.CellText(0, 4), "6949428595757");
  EXPECT_EQ(list.CellText(0, 6), Gbk("6个月"));
  EXPECT_EQ(list.CellText(7, 9), Gbk("大豆、水、食用盐"));
  // Right-aligned columns show numbers with two decimals, other texts as they stand.
  const std::pair<int, std::string> prices[] = {{0, "12.50"},      {1, ""},  {2, Gbk("约３元")}, {3, "-0.01"},
                                                {4, "1234567.89"}, {5, "26.77"}, {6, "9.48"}};
  // -0.005 shows as -0.01 and 1234567.891 as 1234567.89; rows 5 and 6 keep the sample prices.
  for (const auto& [row, price] : prices) EXPECT_EQ(list.CellText(row, 5), price) << row;
  // A title that matches no field gives empty cells, right-aligned ones too.
  EXPECT_EQ(list.CellText(0, 10), "");

  // After a fill the chosen row is current and marked, and tag holds its number.
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(list.RowImage(0), 0);
  EXPECT_EQ(list.tag, "0");
}

TEST_F(GoodsDatabaseTest, UnmatchedLeftAlignedColumnIsEmptyAndKeepIndexKeepsTheRow) {
  ListView list;
  AddGoodsColumns(list);
  list.AddColumn(Gbk("没有的列"), 50);
  QWidget strip;
  strip.show();
  // Class 03 has 5 goods, first 0017; index 3 with the keep flag set makes row 3 current, and the
  // last flag true hides the strip passed in.
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery("03"), 3, true, &strip, true);
  // The strip was shown before the fill and is hidden by it.
  EXPECT_FALSE(strip.isVisible());
  ASSERT_EQ(list.RowCount(), 5);
  EXPECT_EQ(list.CellText(0, 10), "");
  EXPECT_EQ(list.CellText(0, 1), "0017");
  EXPECT_EQ(list.CurrentRow(), 3);
  EXPECT_EQ(list.RowImage(3), 0);
  EXPECT_EQ(list.RowImage(0), -1);

  // Moving afterwards clears the fill's marker.
  list.SetCurrentRow(1);
  goods::MarkCurrentRow(list);
  EXPECT_EQ(list.RowImage(3), -1);
  EXPECT_EQ(list.RowImage(1), 0);

  // Refill without keeping the index: row 0.
  QWidget other;
  other.show();
  // With the keep flag false the given index 3 is not used and row 0 becomes current; with the
  // last flag false the strip stays visible.
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery("03"), 3, false, &other, false);
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(list.CurrentRow(), 0);
}

TEST_F(GoodsDatabaseTest, FailedQueryLeavesTheListEmptyAndSaysSo) {
  // Dialogs raised during the test are recorded in dialogs.shown instead of being shown.
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider provider(&dialogs);
  ListView list;
  AddGoodsColumns(list);
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false);
  // A good fill raises no dialog.
  ASSERT_EQ(list.RowCount(), 30);
  EXPECT_TRUE(dialogs.shown.empty());
  // A query on a missing table leaves the list with no rows and no current row, and raises one
  // warning holding the driver's message after a CRLF.
  goods::FillListFromQuery(db_, list, "select * from tNothing", 0, false, nullptr, false);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.CurrentRow(), -1);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, Gbk("数据没能全部读出，列表可能不完整：") + "\r\n" + db_.LastError());
  EXPECT_NE(db_.LastError().find("tNothing"), std::string::npos);
  EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Warning);
}

// ---- a database that cannot be read ----------------------------------------

// The goods table spread over small pages, one leaf page in the middle
// damaged as a failing disk would leave it.
void DamageAGoodsPage(const std::string& path) {
  // Rewrites the file with 512-byte pages so the 30 goods rows no longer fit one page and tGoods
  // gets an interior root page over several leaf pages.
  int root = 0;
  {
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(platform::SqliteConnectionText(path)));
    ASSERT_TRUE(db.ExecuteStatement("pragma page_size=512")) << db.LastError();
    ASSERT_TRUE(db.ExecuteStatement("vacuum")) << db.LastError();
    // sqlite_master gives the page number of the table's root page.
    auto records = db.RunQuery("select rootpage from sqlite_master where name='tGoods'");
    ASSERT_TRUE(records && !records->IsEnd());
    root = std::stoi(records->Field(0));
  }
  std::string bytes = testsupport::ReadFileBytes(path);
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  // In the SQLite file format the page size is the big-endian 16-bit value at bytes 16 and 17 of
  // the header.
  const size_t pageSize = byte(16) << 8 | byte(17);
  ASSERT_EQ(pageSize, 512u);
  // Pages are numbered from 1, so page n starts at (n - 1) × page size; the root is never page 1,
  // which alone carries the 100-byte file header.
  const size_t page = (root - 1) * pageSize;
  // Byte 0 of a b-tree page header is its type; 0x05 is an interior table page, which holds child
  // page pointers rather than rows.
  ASSERT_EQ(byte(page), 0x05) << "the table fits one page";  // an interior page
  // Bytes 3 and 4 of the page header hold its number of cells.
  const size_t cells = byte(page + 3) << 8 | byte(page + 4);
  // An interior page's header is 12 bytes, followed by two-byte cell pointers; picking cells / 2
  // chooses a middle child, e.g. with 4 cells the third pointer at page + 16, so rows before it
  // can still be read.
  const size_t pointer = page + 12 + 2 * (cells / 2);
  // A cell pointer is an offset from the start of the page.
  const size_t cell = page + (byte(pointer) << 8 | byte(pointer + 1));
  // An interior table cell starts with the four-byte big-endian page number of its left child.
  const size_t child = byte(cell) << 24 | byte(cell + 1) << 16 | byte(cell + 2) << 8 | byte(cell + 3);
  // Zeroing the child's type byte makes it no valid b-tree page, so a read reaching it fails as
  // malformed.
  bytes[(child - 1) * pageSize] = 0;  // no page type
  testsupport::WriteFileBytes(path, bytes);
}

// Two faults, each with the driver's word expected in the dialog and the most rows a fill can
// show: none under an exclusive lock, at most 29 before the damaged page.
TEST_F(GoodsDatabaseTest, AListThatCannotBeReadSaysSoWithTheDriversMessage) {
  struct Case {
    const char* fault;
    const char* driverSays;
    size_t rowsMost;  // the rows read before the fault
  };
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider provider(&dialogs);
  // The fixture's connection is closed so that only holder and each case's own connection reach
  // the file.
  db_.Close();
  // holder lives outside the loop so its exclusive transaction from the first case lasts until the
  // second case closes it, which must happen before the file is rewritten.
  platform::DatabaseConnection holder;
  for (const Case& c : {Case{"another connection holds the file", "locked", 0},
                        Case{"a damaged page", "malformed", 29}}) {
    SCOPED_TRACE(c.fault);
    dialogs.shown.clear();
    // The cases run in the order given: locked first, then the damage.
    if (std::string(c.driverSays) == "locked") {
      ASSERT_TRUE(holder.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath())));
      ASSERT_TRUE(holder.ExecuteStatement("begin exclusive"));
    } else {
      holder.Close();
      DamageAGoodsPage(dir_.DatabasePath());
    }
    platform::DatabaseConnection db;
    ASSERT_TRUE(db.OpenConnection(platform::SqliteConnectionText(dir_.DatabasePath(), 100)));
    ListView list;
    AddGoodsColumns(list);
    goods::FillListFromQuery(db, list, goods::GoodsListQuery(""), 0, false, nullptr, false);
    // The damaged case can stop at any row up to the page before the damage, so only a most is
    // checked.
    EXPECT_LE(static_cast<size_t>(list.RowCount()), c.rowsMost);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find(c.driverSays), std::string::npos) << dialogs.shown[0].text;
    // The class lists say so too.
    dialogs.shown.clear();
    if (std::string(c.driverSays) == "locked") {
      ListView classes;
      AddColumns(classes, {{Gbk("品类编号"), ListView::AlignLeft}, {Gbk("品类名称"), ListView::AlignLeft}});
      // Under the lock the class list also reports the failure, but still shows its all-classes
      // row.
      goods::FillClassList(db, classes, goods::ClassListQuery('b'), nullptr, false);
      EXPECT_EQ(classes.RowCount(), 1);  // the all-classes row
      EXPECT_EQ(dialogs.shown.size(), 1u);
    }
  }
}

// ---- indexes -------------------------------------------------------------

// "table.column" of every index of the file.
std::vector<std::string> IndexedColumns(platform::DatabaseConnection& db) {
  std::vector<std::string> columns;
  auto records = db.RunQuery(
      "select m.tbl_name || '.' || i.name from sqlite_master m, pragma_index_info(m.name) i "
      "where m.type='index' order by 1");
  for (; records && !records->IsEnd(); records->MoveNext()) columns.push_back(records->Field(0));
  return columns;
}

// Both indexes are dropped and a second row numbered 0001 added; reopening makes the indexes
// again, and the duplicate shows they do not require unique numbers.
TEST_F(GoodsDatabaseTest, OpeningAddsTheIndexesOfTheGoodsAndClassNumbers) {
  const std::vector<std::string> indexed = {"tClass.item_clsno", "tGoods.item_no"};
  EXPECT_EQ(IndexedColumns(db_), indexed);  // a new file has them
  ASSERT_TRUE(db_.ExecuteStatement("drop index ix_tGoods_item_no"));
  ASSERT_TRUE(db_.ExecuteStatement("drop index ix_tClass_item_clsno"));
  // Stored files may hold the same number twice; the index takes them.
  ASSERT_TRUE(goods::InsertRow(db_, "tGoods", "([item_no]) values ('0001')"));
  db_.Close();
  ASSERT_TRUE(goods::OpenGoodsDatabase(db_)) << db_.LastError();
  EXPECT_EQ(IndexedColumns(db_), indexed);
  EXPECT_EQ(Count("tGoods", "[item_no]='0001'"), "2");
  // A count update finds its row through the index instead of reading the table.
  auto plan = db_.RunQuery("explain query plan update tGoods set item_prinum='1' where [item_no]='0001'");
  ASSERT_TRUE(plan && !plan->IsEnd());
  EXPECT_NE(plan->Field("detail").find("USING INDEX ix_tGoods_item_no"), std::string::npos) << plan->Field("detail");
}

// The goods-number index is dropped and the file made read-only; the open still succeeds with no
// message and leaves that index missing, while the class index already there remains.
TEST_F(GoodsDatabaseTest, AReadOnlyFileOpensWithoutTheIndexes) {
  ASSERT_TRUE(db_.ExecuteStatement("drop index ix_tGoods_item_no"));
  db_.Close();
  testsupport::ReadOnlyFile readOnly(dir_.DatabasePath());
  ASSERT_TRUE(readOnly.ok());
  ASSERT_TRUE(goods::OpenGoodsDatabase(db_)) << db_.LastError();
  EXPECT_EQ(db_.LastError(), "");
  EXPECT_EQ(IndexedColumns(db_), std::vector<std::string>{"tClass.item_clsno"});
  EXPECT_EQ(Count("tGoods"), "30");
}

// With no goods the fill leaves no current row, and MarkCurrentRow on the empty list writes "-1"
// to the cleared tag.
TEST_F(EmptyGoodsDatabaseTest, EmptyTableGivesAnEmptyListWithoutMarker) {
  ListView list;
  AddGoodsColumns(list);
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.CurrentRow(), -1);
  list.tag = "";
  goods::MarkCurrentRow(list);
  EXPECT_EQ(list.tag, "-1");
}

// Class 01 has 8 goods; row 2 is 0003.
TEST_F(GoodsDatabaseTest, DeleteCurrentRowDeletesInTableAndListAndMarksTheLastRow) {
  ListView list;
  AddGoodsColumns(list);
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery("01"), 0, false, nullptr, false);
  ASSERT_EQ(list.RowCount(), 8);

  list.SetCurrentRow(-1);
  // With no current row DeleteCurrentRow removes nothing, neither in the table nor in the list.
  goods::DeleteCurrentRow(db_, list, "tGoods", "[item_no]='0001'");
  EXPECT_EQ(list.RowCount(), 8);  // no current row: nothing happens
  EXPECT_EQ(Count("tGoods"), "30");

  list.SetCurrentRow(2);
  goods::MarkCurrentRow(list);
  // Deleting row 2 removes 0003 from the table and the list, so 0004 moves up to row 2; the last
  // row, 6 of the 7 left, becomes current and marked.
  goods::DeleteCurrentRow(db_, list, "tGoods", "[item_no]=" + SqlLiteral(list.CellText(2, 1)));
  EXPECT_EQ(list.RowCount(), 7);
  EXPECT_EQ(Count("tGoods"), "29");
  EXPECT_FALSE(goods::RowExists(db_, "tGoods", "[item_no]='0003'"));
  EXPECT_EQ(list.CellText(2, 1), "0004");
  EXPECT_EQ(list.CurrentRow(), 6);
  EXPECT_EQ(list.RowImage(6), 0);
  EXPECT_EQ(list.tag, "6");

  // A failed statement still removes the list row.
  goods::DeleteCurrentRow(db_, list, "tNothing", "1=1");
  EXPECT_EQ(list.RowCount(), 6);
  EXPECT_EQ(list.CurrentRow(), 5);
}

TEST_F(GoodsDatabaseTest, DeletingTheOnlyRowLeavesNoCurrentRow) {
  ListView list;
  AddGoodsColumns(list);
  // The number is aliased to its Chinese title so the list's number column fills; only ID 1 is
  // read.
  goods::FillListFromQuery(db_, list, "select *,[item_no] as [" + Gbk("商品编号") + "] from tGoods where ID=1", 0,
                           false, nullptr, false);
  ASSERT_EQ(list.RowCount(), 1);
  goods::DeleteCurrentRow(db_, list, "tGoods", "ID=1");
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.CurrentRow(), -1);
  EXPECT_EQ(list.tag, "-1");
}

// ---- class lists ---------------------------------------------------------

TEST_F(GoodsDatabaseTest, ClassListsForEveryLetter) {
  // Each letter gives 6 rows: an all-classes row (value 0, empty number, name 全部) followed by the
  // 5 classes, none current or marked.
  for (char letter : {'a', 'b', 'd'}) {
    ListView list;
    list.resize(300, 200);
    AddColumns(list, {{Gbk("品类编号"), ListView::AlignLeft}, {Gbk("品类名称"), ListView::AlignLeft}});
    goods::FillClassList(db_, list, goods::ClassListQuery(letter), nullptr, false);
    ASSERT_EQ(list.RowCount(), 6) << letter;
    EXPECT_EQ(list.RowValue(0), 0);
    EXPECT_EQ(list.CellText(0, 1), "");
    EXPECT_EQ(list.CellText(0, 2), Gbk("全部"));
    EXPECT_EQ(list.CellText(1, 1), "01");
    EXPECT_EQ(list.CellText(1, 2), Gbk("饮料"));
    EXPECT_EQ(list.CellText(5, 2), Gbk("日用品"));
    EXPECT_EQ(list.RowValue(5), 5);
    EXPECT_EQ(list.CurrentRow(), -1);  // no row made current, no marker
    for (int row = 0; row < 6; ++row) EXPECT_EQ(list.RowImage(row), -1);
    // The name column takes the viewport's width left after the number column, never below 0.
    EXPECT_EQ(list.columnWidth(2), std::max(0, list.viewport()->width() - list.columnWidth(1)));

    // The picker's class filter.
    EXPECT_EQ(goods::PickerClassNumber(list, letter), std::nullopt);
    list.SetCurrentRow(0);
    EXPECT_EQ(goods::PickerClassNumber(list, letter), std::nullopt);
    list.SetCurrentRow(3);
    EXPECT_EQ(goods::PickerClassNumber(list, letter), "03");
  }
}

TEST_F(GoodsDatabaseTest, ClassListInComboMode) {
  ListView list;
  AddColumns(list, {{Gbk("品类编号"), ListView::AlignLeft}, {Gbk("品类名称"), ListView::AlignLeft}});
  QComboBox combo;
  combo.addItem("stale");
  // A class numbered " 06 " with an empty name, to show how combo texts are trimmed.
  ASSERT_TRUE(goods::InsertRow(db_, "tClass", "([item_clsno],[item_clsname]) values (' 06 ','')"));
  // In combo mode the list has no all-classes row: its 6 rows are the 5 sample classes plus the
  // new one, starting with 01.
  goods::FillClassList(db_, list, goods::ClassListQuery('b'), &combo, true);
  ASSERT_EQ(list.RowCount(), 6);
  EXPECT_EQ(list.CellText(0, 1), "01");
  // The stale item is gone: the combo holds only the 6 classes, each as "number name" with its
  // index as data, the first selected.
  ASSERT_EQ(combo.count(), 6);
  EXPECT_EQ(platform::FromQString(combo.itemText(0)), "01 " + Gbk("饮料"));
  EXPECT_EQ(platform::FromQString(combo.itemText(3)), "04 " + Gbk("调味品"));
  EXPECT_EQ(platform::FromQString(combo.itemText(5)), "06");  // trimmed at both ends
  for (int i = 0; i < 6; ++i) EXPECT_EQ(combo.itemData(i).toInt(), i);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(list.CurrentRow(), -1);
}

TEST_F(EmptyGoodsDatabaseTest, EmptyClassTableKeepsOnlyTheAllClassesRow) {
  ListView list;
  AddColumns(list, {{Gbk("品类编号"), ListView::AlignLeft}, {Gbk("品类名称"), ListView::AlignLeft}});
  goods::FillClassList(db_, list, goods::ClassListQuery('a'), nullptr, false);
  // An empty class table still gives the all-classes row in the list mode.
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.CellText(0, 2), Gbk("全部"));
  QComboBox combo;
  // In combo mode an empty table leaves both the list and the combo with nothing.
  goods::FillClassList(db_, list, goods::ClassListQuery('a'), &combo, true);
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(combo.count(), 0);
}

// ---- the list queries ----------------------------------------------------

TEST_F(GoodsDatabaseTest, QueriesCarryTheChineseAliases) {
  EXPECT_EQ(goods::ClassListQuery('a'),
            Gbk("select *,[item_clsno] as [品类编号],[item_clsname] as [品类名称] from tClass"));
  // The class filter goes through SqlLiteral, so "0'1" is written as '0''1'.
  EXPECT_EQ(goods::GoodsListQuery("0'1"),
            Gbk("select [item_no] as [商品编号],[item_name] as [品名],[item_clsno] as [品类],"
                "[item_subno] as [条码],[item_salpri] as [价格],[item_period] as [保质期],"
                "[item_netwei] as [净含量],[item_proarea] as [生产标准号],[item_supoth] as [配料],* "
                "from tGoods where [item_clsno]='0''1'"));
  const std::string today = goods::FormatDateText(platform::Now(), 0);
  // The print query adds constant columns: an empty print mark, a quantity of '1' and today's date
  // written without leading zeros.
  EXPECT_EQ(goods::PrintListQuery(""),
            Gbk("select '' as [打印],[item_prinum] as [最近印数],[item_totalpri] as [共计印数],"
                "'1' as [打印数量],'") +
                today +
                Gbk("' as [生产日期],[item_no] as [商品编号],[item_name] as [品名],[item_clsno] as [品类],"
                    "[item_subno] as [条码],[item_salpri] as [价格],[item_period] as [保质期],"
                    "[item_netwei] as [净含量],[item_proarea] as [生产标准号],[item_supoth] as [配料],* "
                    "from tGoods"));
}

// Goods 0010 gets a last-run count of 3 and a total of 17 to check those two columns.
TEST_F(GoodsDatabaseTest, FillsThePrintList) {
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_prinum]='3',[item_totalpri]='17'", "[item_no]='0010'"));
  ListView list;
  // The columns follow a different order from the query's aliases; cells are placed by matching
  // title, not by the query's order.
  AddColumns(list, {{Gbk("打印数量"), ListView::AlignLeft},
                    {Gbk("生产日期"), ListView::AlignLeft},
                    {Gbk("品名"), ListView::AlignLeft},
                    {Gbk("条码"), ListView::AlignLeft},
                    {Gbk("品类"), ListView::AlignCentre},
                    {Gbk("价格"), ListView::AlignRight},
                    {Gbk("净含量"), ListView::AlignLeft},
                    {Gbk("保质期"), ListView::AlignLeft},
                    {Gbk("生产标准号"), ListView::AlignLeft},
                    {Gbk("配料"), ListView::AlignLeft},
                    {Gbk("最近印数"), ListView::AlignLeft},
                    {Gbk("共计印数"), ListView::AlignLeft},
                    {Gbk("商品编号"), ListView::AlignLeft}});
  goods::FillListFromQuery(db_, list, goods::PrintListQuery("02"), 0, false, nullptr, false);
  ASSERT_EQ(list.RowCount(), 8);
  const std::string today = goods::FormatDateText(platform::Now(), 0);
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(list.CellText(row, 1), "1");
    EXPECT_EQ(list.CellText(row, 2), today);
    EXPECT_EQ(list.CellText(row, 5), "02");
    EXPECT_FALSE(list.RowChecked(row));
  }
  // The first goods of class 02 has ID 9; 0010, the next, shows the updated 3 and 17.
  EXPECT_EQ(list.RowValue(0), 9);
  EXPECT_EQ(list.CellText(0, 3), Gbk("薯片"));
  EXPECT_EQ(list.CellText(0, 4), "6962413793761");
  EXPECT_EQ(list.CellText(0, 6), "26.05");
  EXPECT_EQ(list.CellText(0, 7), "150g");
  EXPECT_EQ(list.CellText(0, 8), Gbk("12个月"));
  EXPECT_EQ(list.CellText(0, 9), "QB/T 1952");
  EXPECT_EQ(list.CellText(0, 10), Gbk("白砂糖、水"));
  EXPECT_EQ(list.CellText(0, 11), "0");
  EXPECT_EQ(list.CellText(1, 11), "3");
  EXPECT_EQ(list.CellText(1, 12), "17");
  EXPECT_EQ(list.CellText(1, 13), "0010");
}

// A list long enough to be read and shown in many parts: every record in
// the database's order, each cell as the database holds it (prices with two
// decimals, empty and long texts, Chinese ones), and the window's events
// run while it fills, with part of the list already shown.
TEST_F(GoodsDatabaseTest, ALongListComesWholeAndInOrderWhileTheWindowRuns) {
  // 150 ASCII bytes plus two two-byte characters make 154 bytes; the stored text appends two more
  // characters.
  const std::string longName = Gbk(std::string(150, 'x') + "长名");  // longer than a bound field's buffer
  // Adds 40000 rows numbered 000001 up: every 7th has a NULL class, prices are (i%100).(i%7), and
  // every 1000th row has the long ingredients text.
  ASSERT_TRUE(db_.ExecuteStatement(
      "insert into tGoods (item_no,item_name,item_clsno,item_salpri,item_supoth) "
      "with recursive n(i) as (select 1 union all select i+1 from n where i<40000) "
      "select printf('%06d',i)," + SqlLiteral(Gbk("商品")) + "||i,case when i%7=0 then null else '02' end,"
      "(i%100)||'.'||(i%7),case when i%1000=0 then " + SqlLiteral(longName + Gbk("长名")) + " else '' end from n"))
      << db_.LastError();
  ListView list;
  AddGoodsColumns(list);
  list.resize(600, 300);
  list.show();
  // A 0 ms timer fires each time the event loop turns: ticks above 1 show the fill let events
  // through, and partly counts ticks that saw the list partly filled.
  int ticks = 0, partly = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    if (list.RowCount() > 0 && list.RowCount() < 40030) ++partly;
  });
  ticker.start(0);
  EXPECT_TRUE(goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false));
  ticker.stop();
  EXPECT_GT(ticks, 1);
  EXPECT_GT(partly, 0);

  // The list must hold the table in rowid order, so it is compared record by record with that
  // query.
  auto records = db_.RunQuery(
      "select ID,item_no,item_name,item_clsno,item_salpri,item_supoth from tGoods order by rowid");
  ASSERT_TRUE(records);
  int row = 0;
  for (; !records->IsEnd(); records->MoveNext(), ++row) {
    ASSERT_LT(row, list.RowCount());
    ASSERT_EQ(list.RowValue(row), std::stoll(records->Field(0))) << row;
    ASSERT_EQ(list.CellText(row, 0), "");
    ASSERT_EQ(list.CellText(row, 1), records->Field(1)) << row;
    ASSERT_EQ(list.CellText(row, 2), records->Field(2)) << row;
    ASSERT_EQ(list.CellText(row, 3), records->Field(3)) << row;
    // The expected price goes through the same formatting the list uses for right-aligned cells.
    ASSERT_EQ(list.CellText(row, 5), goods::RightAlignedCellText(records->Field(4))) << row;
    ASSERT_EQ(list.CellText(row, 9), records->Field(5)) << row;
  }
  EXPECT_EQ(row, 40030);
  EXPECT_EQ(list.RowCount(), 40030);
  // Row 30 + k - 1 holds i = k, so row 36 is i = 7, stored as "7.0" and shown as "7.00"; row 1029
  // is i = 1000 with the long text.
  EXPECT_EQ(list.CellText(30 + 6, 5), "7.00");  // "7.0" as stored
  EXPECT_EQ(list.CellText(30 + 999, 9), longName + Gbk("长名"));
  EXPECT_EQ(list.CurrentRow(), 0);
  EXPECT_EQ(list.RowImage(0), 0);
}

// A fill started while another fills the same list (a click on another
// class, 刷新 twice, a search) leaves the list exactly as the later one reads
// it: the earlier stops and adds nothing more, whether it read on a thread
// or, inside a transaction, on the window's thread.
TEST_F(GoodsDatabaseTest, AFillStartedDuringAnotherLeavesOnlyItsOwnRows) {
  // 40000 rows; every third, i divisible by 3, is class 02 and the rest 01.
  ASSERT_TRUE(db_.ExecuteStatement(
      "insert into tGoods (item_no,item_name,item_clsno) "
      "with recursive n(i) as (select 1 union all select i+1 from n where i<40000) "
      "select printf('%06d',i),'goods '||i,case when i%3=0 then '02' else '01' end from n"))
      << db_.LastError();
  // The goods query without a class has no where clause, so appending one selects class 02 only.
  const std::string later = goods::GoodsListQuery("") + " where [item_clsno]='02'";
  std::vector<std::string> expected;
  auto records = db_.RunQuery("select item_no from tGoods where item_clsno='02' order by rowid");
  ASSERT_TRUE(records);
  for (; !records->IsEnd(); records->MoveNext()) expected.push_back(records->Field(0));
  // The query is released before the fills so no statement of db_ is still open while they run.
  records.reset();
  // The same check runs with the fill on a thread and, inside a transaction, on the window's
  // thread.
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "inside a transaction" : "read on a thread");
    if (inTransaction) {
      ASSERT_TRUE(db_.BeginTransaction());
    }
    ListView list;
    AddGoodsColumns(list);
    list.resize(600, 300);
    list.show();
    bool started = false, laterComplete = false;
    QTimer ticker;
    // The second fill starts once, as soon as the first has shown at least one row.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (started || list.RowCount() == 0) return;
      started = true;
      laterComplete = goods::FillListFromQuery(db_, list, later, 0, false, nullptr, false);
    });
    ticker.start(0);
    // The first fill still reports success although it stops early.
    EXPECT_TRUE(goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false));
    ticker.stop();
    ASSERT_TRUE(started);
    EXPECT_TRUE(laterComplete);
    // The list holds exactly the later fill's rows in order, with a single marked row 0.
    ASSERT_EQ(list.RowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < list.RowCount(); ++row) ASSERT_EQ(list.CellText(row, 1), expected[row]) << row;
    EXPECT_EQ(list.CurrentRow(), 0);
    EXPECT_EQ(list.RowImage(0), 0);
    int marked = 0;
    for (int row = 0; row < list.RowCount(); ++row) marked += list.RowImage(row) == 0;
    EXPECT_EQ(marked, 1);
    // The rollback ends the transaction so the next pass starts without one.
    if (inTransaction) db_.RollbackTransaction();
  }
}

// Inside a transaction the fill reads what the transaction wrote and has
// not committed yet.
TEST_F(GoodsDatabaseTest, AFillInsideATransactionSeesItsChanges) {
  ASSERT_TRUE(db_.BeginTransaction());
  // Neither change is committed; the fill on the same connection reads both.
  ASSERT_TRUE(goods::InsertRow(db_, "tGoods", "([item_no],[item_name]) values ('9999'," + SqlLiteral(Gbk("新品")) + ")"));
  ASSERT_TRUE(goods::UpdateRows(db_, "tGoods", "[item_name]='renamed'", "[item_no]='0001'"));
  ListView list;
  AddGoodsColumns(list);
  EXPECT_TRUE(goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false));
  ASSERT_EQ(list.RowCount(), 31);
  EXPECT_EQ(list.CellText(0, 2), "renamed");
  EXPECT_EQ(list.CellText(30, 1), "9999");
  EXPECT_EQ(list.CellText(30, 2), Gbk("新品"));
  db_.RollbackTransaction();
  // After the rollback the fill shows the 30 sample rows with the original name.
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery(""), 0, false, nullptr, false);
  EXPECT_EQ(list.RowCount(), 30);
  EXPECT_EQ(list.CellText(0, 2), Gbk("矿泉水"));
}

TEST_F(GoodsDatabaseTest, UserColumnsComeInThroughSelectStar) {
  // "Vol." holds a dot so a split on it would cut the name.
  const std::string columns[] = {Gbk("产地"), "Vol."};  // a dot must not cut the name
  for (const std::string& column : columns) {
    ASSERT_TRUE(db_.ExecuteStatement("alter table tGoods add column [" + column + "] varchar(200)"));
    ASSERT_TRUE(
        goods::UpdateRows(db_, "tGoods", "[" + column + "]=" + SqlLiteral(Gbk("杭州") + column), "[item_no]='0001'"));
  }
  ListView list;
  AddGoodsColumns(list);
  for (const std::string& column : columns) list.AddColumn(column, 60);
  goods::FillListFromQuery(db_, list, goods::GoodsListQuery("01"), 0, false, nullptr, false);
  ASSERT_EQ(list.RowCount(), 8);
  EXPECT_EQ(list.CellText(0, 10), Gbk("杭州产地"));
  EXPECT_EQ(list.CellText(0, 11), Gbk("杭州") + "Vol.");
  // Only goods 0001 was given the user column's values; the others read empty.
  EXPECT_EQ(list.CellText(1, 10), "");
}

// The lists name the fields they read instead of "*"; every cell, row
// value and order must come out as with "*": user columns (one differing
// from its title only in ASCII case), a title that is also a built-in column
// name (the table's field comes first, as under "*"), and a title no field
// has.
TEST_F(GoodsDatabaseTest, NamedFieldsFillTheListsAsSelectStarDoes) {
  // The user columns are titled 产地½ and VOL., the second differing from the field Vol. only in
  // ASCII case.
  const std::string columns[] = {Gbk("产地½"), "Vol."};
  for (const std::string& column : columns) {
    ASSERT_TRUE(db_.ExecuteStatement("alter table tGoods add column [" + column + "] varchar(200)"));
    ASSERT_TRUE(
        goods::UpdateRows(db_, "tGoods", "[" + column + "]=" + SqlLiteral(Gbk("杭州") + column), "[item_no]='0001'"));
  }
  for (const bool printList : {false, true}) {
    SCOPED_TRACE(printList ? "print list" : "goods list");
    // Each fill builds its own list, returned by pointer since a widget cannot be copied; "named"
    // asks GoodsFieldsForList for the fields the titles need, anything else is used as the field
    // list as it stands.
    const auto fill = [&](const std::string& fields) {
      auto list = std::make_unique<ListView>();
      AddGoodsColumns(*list);
      for (const std::string& title : {columns[0], std::string("VOL."), std::string("item_period"),
                                       std::string("item_name"), Gbk("没有的列")})
        list->AddColumn(title, 60);
      const std::string read = fields == "named" ? goods::GoodsFieldsForList(db_, *list) : fields;
      const std::string query = printList ? goods::PrintListQuery("", read) : goods::GoodsListQuery("", read);
      EXPECT_TRUE(goods::FillListFromQuery(db_, *list, query, 0, false, nullptr, false));
      return list;
    };
    const auto star = fill("*");
    const auto named = fill("named");
    ASSERT_EQ(named->RowCount(), 30);
    ASSERT_EQ(named->RowCount(), star->RowCount());
    for (int row = 0; row < star->RowCount(); ++row) {
      EXPECT_EQ(named->RowValue(row), star->RowValue(row));
      for (int column = 1; column < star->ColumnCount(); ++column)
        EXPECT_EQ(named->CellText(row, column), star->CellText(row, column)) << row << "," << column;
    }
    // Column 11, titled VOL., is filled from the field Vol., so titles match fields without regard
    // to ASCII case.
    EXPECT_EQ(named->CellText(0, 10), Gbk("杭州产地½"));
    EXPECT_EQ(named->CellText(0, 11), Gbk("杭州") + "Vol.");
  }
  ListView plain;
  AddGoodsColumns(plain);
  // With only built-in columns, the named fields are ID alone.
  EXPECT_EQ(goods::GoodsFieldsForList(db_, plain), "\"ID\"");
}

TEST_F(GoodsDatabaseTest, TranslatedAliasesAndUnsafeTranslations) {
  // Translations with a closing bracket or a control character cannot stand inside [ ], so
  // ListTitle falls back to the built-in title for them.
  dir_.UseLanguage("english.lng", "English",
                   {{"MainWinListVewc1", "Goods No."},
                    {"MainWinListVewc2", "Name]"},  // cannot stand between brackets
                    {"MainWinListVewc5", "Price\x01"},
                    {"MainWinListVewe1", "Qty"},
                    {"MainWinListVewa2", Gbk("类别名")}});
  EXPECT_EQ(goods::ListTitle("MainWinListVewc1", Gbk("商品编号")), "Goods No.");
  EXPECT_EQ(goods::ListTitle("MainWinListVewc2", Gbk("品名")), Gbk("品名"));
  const std::string query = goods::GoodsListQuery("");
  EXPECT_NE(query.find("[item_no] as [Goods No.]"), std::string::npos) << query;
  EXPECT_NE(query.find("[item_name] as [" + Gbk("品名") + "]"), std::string::npos) << query;
  EXPECT_NE(query.find("[item_salpri] as [" + Gbk("价格") + "]"), std::string::npos) << query;
  EXPECT_NE(goods::PrintListQuery("").find("'1' as [Qty]"), std::string::npos);

  ListView list;
  AddColumns(
      list,
      {{"Goods No.", ListView::AlignLeft}, {Gbk("品名"), ListView::AlignLeft}, {Gbk("价格"), ListView::AlignRight}});
  // The list's titles are the translated and fallen-back ones, so the fill matches the query's
  // aliases.
  goods::FillListFromQuery(db_, list, query, 0, false, nullptr, false);
  ASSERT_EQ(list.RowCount(), 30);
  EXPECT_EQ(list.CellText(29, 1), "0030");
  EXPECT_EQ(list.CellText(29, 2), Gbk("纸巾"));
  EXPECT_EQ(list.CellText(29, 3), "18.31");

  ListView classes;
  AddColumns(classes, {{Gbk("品类编号"), ListView::AlignLeft}, {Gbk("类别名"), ListView::AlignLeft}});
  goods::FillClassList(db_, classes, goods::ClassListQuery('a'), nullptr, false);
  // The translated class name title is used by the class list too.
  EXPECT_EQ(classes.CellText(2, 2), Gbk("零食"));
}

}  // namespace

namespace {

// A job of many goods rows: every count by ID lands on its row, across the
// chunks the stored totals are read in, and the IDs no row has are named.
TEST_F(GoodsDatabaseTest, ManyCountsByIdEachLandOnTheirRow) {
  // 700 rows numbered N1 to N700, each with a stored total equal to i.
  ASSERT_TRUE(db_.ExecuteStatement(
      "insert into tGoods ([item_no],[item_totalpri]) with recursive n(i) as (select 1 union all select i + 1 from n "
      "where i < 700) select 'N' || i, i from n"));
  std::vector<goods::PrintCount> counts;
  std::map<int64_t, int64_t> expected;  // ID: total
  auto rows = db_.RunQuery("select [ID],[item_totalpri] from tGoods where [item_no] like 'N%' order by [ID]");
  for (int k = 0; rows && !rows->IsEnd(); rows->MoveNext(), ++k) {
    const int64_t id = std::stoll(rows->Field(0));
    // Each count adds 1 + k%5 to the stored total; every 250 rows from k = 100 (k = 100, 350, 600)
    // an ID no row has is added, named "gone".
    counts.push_back({id, "", 1 + k % 3, 1 + k % 5});
    expected[id] = std::stoll(rows->Field(1)) + 1 + k % 5;
    if (k % 250 == 100) counts.push_back({900000 + k, "gone", 2, 2});  // no such row
  }
  rows.reset();
  ASSERT_EQ(expected.size(), 700u);
  std::vector<goods::CountMiss> missed;
  ASSERT_TRUE(goods::RecordPrintCounts(db_, counts, &missed)) << db_.LastError();
  // missed holds one entry per count in the same order: NoRow for the three made-up IDs, None for
  // the rest.
  ASSERT_EQ(missed.size(), counts.size());
  for (size_t i = 0; i < counts.size(); ++i)
    EXPECT_EQ(missed[i], counts[i].goodsNumber == "gone" ? goods::CountMiss::NoRow : goods::CountMiss::None) << i;
  auto stored = db_.RunQuery("select [ID],[item_totalpri] from tGoods where [item_no] like 'N%'");
  size_t checked = 0;
  for (; stored && !stored->IsEnd(); stored->MoveNext(), ++checked)
    EXPECT_EQ(stored->Field(1), std::to_string(expected[std::stoll(stored->Field(0))])) << stored->Field(0);
  EXPECT_EQ(checked, 700u);
}

// A write of many counts lets window messages through while it runs, in its
// one transaction; a row whose total cannot grow hands back what it holds.
TEST_F(GoodsDatabaseTest, AWriteOfManyCountsLetsWindowMessagesThrough) {
  // 20000 rows with a last-run count of 7; every 5000th total is the text "many", which cannot be
  // increased.
  ASSERT_TRUE(db_.ExecuteStatement(
      "insert into tGoods ([item_no],[item_prinum],[item_totalpri]) with recursive n(i) as (select 1 union all "
      "select i + 1 from n where i < 20000) select 'M' || i, '7', case when i % 5000 = 0 then 'many' else i end "
      "from n"));
  std::vector<goods::PrintCount> counts;
  std::vector<std::string> totals;
  auto rows = db_.RunQuery("select [ID],[item_totalpri] from tGoods where [item_no] like 'M%' order by [ID]");
  for (; rows && !rows->IsEnd(); rows->MoveNext()) {
    counts.push_back({std::stoll(rows->Field(0)), "", 2, 3});
    totals.push_back(rows->Field(1));
  }
  rows.reset();
  ASSERT_EQ(counts.size(), 20000u);
  std::vector<goods::CountMiss> missed;
  std::vector<goods::StoredCounts> now;
  // Records, from here until Stop, which thread each work call runs on and how often the window's
  // events turn.
  testsupport::WindowSteps steps;
  ASSERT_TRUE(goods::RecordPrintCounts(db_, counts, &missed, nullptr, &now)) << db_.LastError();
  steps.Stop();
  // The write runs aside, in its one transaction, while the window turns.
  EXPECT_EQ(steps.OnWindowThread(testsupport::WorkCall::Statement), 0) << steps.Describe();
  EXPECT_EQ(steps.OnWindowThread(testsupport::WorkCall::Commit), 0) << steps.Describe();
  EXPECT_GT(steps.Aside(testsupport::WorkCall::Statement), 0) << steps.Describe();
  EXPECT_GT(steps.TurnsWhileAside(testsupport::WorkCall::Statement), 0) << steps.Describe();
  ASSERT_EQ(now.size(), counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    const bool stuck = totals[i] == "many";
    // A row whose total cannot grow is reported and keeps its stored last-run "7" and total
    // "many"; every other row gets last-run 2 and its total plus 3.
    EXPECT_EQ(missed[i], stuck ? goods::CountMiss::TotalCannotGrow : goods::CountMiss::None) << i;
    EXPECT_TRUE(now[i].found) << i;
    EXPECT_EQ(now[i].lastRun, stuck ? "7" : "2") << i;
    EXPECT_EQ(now[i].total, stuck ? "many" : std::to_string(std::stoll(totals[i]) + 3)) << i;
  }
}

}  // namespace
