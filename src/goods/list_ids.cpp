// The IDs of the records that fill a report list, read exactly.
#include "goods/list_ids.h"

#include "core/translation.h"
#include "goods/sql_text.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace goods {

using platform::Gbk;

namespace {

// A record's ID as the row value, exactly: none when it has none (no ID
// field, or an empty one; 0 is an ID); false when it is no whole number
// within 64 bits.
bool RowValueOf(const platform::Recordset& records, int idField, std::optional<int64_t>& value) {
  value.reset();
  if (idField < 0) return true;
  const std::string id = records.Field(idField);
  if (platform::IsBlank(id)) return true;
  value = WholeNumber(id);
  return value.has_value();
}

}  // namespace

bool AcceptedRowValue(const platform::Recordset& records, int idField, int64_t record,
                      std::vector<RefusedId>& refused, std::optional<int64_t>& value) {
  if (RowValueOf(records, idField, value)) return true;
  refused.push_back({record, records.Field(idField)});
  return false;
}

void ReportRefusedIds(const std::vector<RefusedId>& refused) {
  if (refused.empty()) return;
  constexpr size_t kNamed = 10;
  std::string text = core::TranslateText("MainWinInfo90", Gbk("这些记录的ID不是64位以内的整数，没有列入列表："));
  for (size_t i = 0; i < refused.size() && i < kNamed; ++i) {
    const std::string& id = refused[i].id;
    const size_t shown = platform::CharacterBoundary(id, 40);
    text += "\r\n" + core::TranslateText("MainWinInfo91", Gbk("第")) + std::to_string(refused[i].record) +
            core::TranslateText("MainWinInfo92", Gbk("条记录，ID：")) + id.substr(0, shown) +
            (shown < id.size() ? "..." : "");
  }
  if (refused.size() > kNamed)
    text += "\r\n" + core::TranslateText("MainWinInfo93", Gbk("……共")) + std::to_string(refused.size()) +
            core::TranslateText("MainWinInfo94", Gbk("条"));
  platform::ShowMessage(text, core::TranslateText("MainWinInfoa", Gbk("提示")), platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
}

}  // namespace goods
