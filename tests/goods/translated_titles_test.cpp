// Translated list titles are the aliases of the list queries: a title that
// the driver cannot carry between brackets falls back to the built-in one,
// and the class, goods and print lists still fill from the real database,
// searches with any text included.
#include <QLineEdit>

#include "platform/qt_text.h"
#include "support/page_test_fixture.h"

namespace {

using platform::Gbk;
using platform::ToQString;

class TranslatedTitlesTest : public testsupport::PageTest {};

TEST_F(TranslatedTitlesTest, TitlesTheDriverCannotCarryLeaveTheListsFilled) {
  struct Case {
    const char* what;
    std::string title;
  };
  const Case cases[] = {
      {"a semicolon", "Name;"},
      {"an apostrophe", "Men's"},
      {"an escape", "{fn Name}"},
      {"a brace", "{Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_.reset();
    dialogs_.shown.clear();
    dir_.UseLanguage("odd.lng", "Odd",
                     {{"MainWinListVewa2", c.title}, {"MainWinListVewc2", c.title}, {"MainWinListVewe3", c.title}});
    app::MainWindow& w = Create();
    w.ShowPage(1);
    ASSERT_EQ(w.ClassList().RowCount(), 5);
    EXPECT_FALSE(Cell(w.ClassList(), 0, "品类名称").empty());
    w.ShowPage(2);
    ASSERT_GT(w.GoodsList().RowCount(), 0);
    EXPECT_EQ(Cell(w.GoodsList(), 0, "品名"), Gbk("矿泉水"));
    w.ShowPage(3);
    ASSERT_EQ(w.PrintList().RowCount(), 30);
    EXPECT_EQ(Cell(w.PrintList(), 0, "品名"), Gbk("矿泉水"));
    // Search texts holding what the driver looks for in the statement.
    for (const char* search : {"?", ";", "it's", "{fn x}"}) {
      w.PrintSearchBox().setText(QString::fromLatin1(search));
      w.SearchPrintList();
      EXPECT_EQ(w.PrintList().RowCount(), 0) << search;
      w.GoodsSearchBox().setText(QString::fromLatin1(search));
      w.SearchGoods();
      EXPECT_EQ(w.GoodsList().RowCount(), 0) << search;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
}

}  // namespace
