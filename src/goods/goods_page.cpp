// The goods page's search condition and deleting the current goods row.
#include "goods/goods_page.h"

#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/sql_text.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::Gbk;

std::string GoodsSearchCondition(const std::string& text) {
  static const char* const kSearched[] = {"item_no",     "item_name",    "item_subno", "item_netwei",
                                          "item_period", "item_proarea", "item_supoth"};
  // The literal is built once and shared by all seven terms, so text "ab" makes each term "like"
  // the literal of "%ab%".
  const std::string like = SqlLiteral("%" + text + "%");
  std::string condition = "(";
  for (const char* column : kSearched) {
    // A size of 1 means only "(" is there yet, so " or " goes only between terms, never before the
    // first.
    if (condition.size() > 1) condition += " or ";
    condition += std::string("[") + column + "] like " + like;
  }
  return condition + ")";
}

bool DeleteCurrentGoods(platform::DatabaseConnection& connection, platform::ListView& goodsList, bool ask,
                        const std::function<void()>& refresh) {
  const int row = goodsList.CurrentRow();
  // Without a current row (a negative row), nothing is asked or deleted and false comes back.
  if (row < 0) return false;
  // Any answer other than AnswerYes returns false, so the delete below never runs.
  if (ask && platform::ShowMessage(TranslateText("MainWinInfo11", Gbk("确定要删除项目[")) +
                                       platform::ShownCellText(CellUnderTitle(goodsList, row, "MainWinListVewc2", Gbk("品名"))) +
                                       TranslateText("MainWinInfo12", Gbk("]吗？")),
                                   TranslateText("MainWinInfo13", Gbk("删除项目")), platform::MessageButtons::YesNo,
                                   platform::MessageIcon::Question) != platform::AnswerYes)
    return false;
  // When ask is false, the row is deleted without a question.
  return DeleteCurrentRecord(connection, goodsList, "tGoods", refresh);
}

}  // namespace goods
