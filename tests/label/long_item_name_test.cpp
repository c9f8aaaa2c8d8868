// A user item whose name Settings.ini cannot give back whole is refused with
// a message: no column is added to the goods table and no name is stored, so
// every stored name still names its column.
#include <QPushButton>

#include "label_design_fixture.h"

namespace {

using labeltest::Gbk;

class LongItemNameTest : public labeltest::LabelDesignTest {};

TEST_F(LongItemNameTest, ANameLongerThanASettingHoldsIsRefused) {
  Open();
  const int names = C().ItemNameList->count();
  const std::string name(11000, 'n');
  dialogs_.textAnswers.push_back({true, name});
  C().AddUserItemButton->click();
  const std::vector<std::string> messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "设置文件Settings.ini无法写入，设置未能保存！");
  EXPECT_TRUE(messages[1] == "项目增加[" + name + "]失败！") << messages[1].substr(messages[1].size() - 40);
  EXPECT_EQ(C().ItemNameList->count(), names);
  EXPECT_EQ(Setting("Addlisttext", "Listnumber"), "<missing>");
  EXPECT_TRUE(connection_.RunQuery("select [" + name + "] from tGoods") == nullptr) << "the column was added";
}

}  // namespace
