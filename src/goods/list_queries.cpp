// The class, goods and print list queries.
#include "goods/list_queries.h"

#include "core/translation.h"
#include "goods/list_fill.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

using platform::Gbk;

// One "[column] as [alias]" pair of a list query.
std::string Alias(const std::string& expression, const std::string& key, const char* defaultUtf8) {
  return expression + " as [" + ListTitle(key, Gbk(defaultUtf8)) + "]";
}

std::string ClassFilter(const std::string& classFilter) {
  return ClassFilterClause(classFilter.empty() ? std::nullopt : std::optional<std::string>(classFilter));
}

}  // namespace

std::string FormatDateText(const std::tm& date, int days) {
  platform::ProcessPendingMessages();
  std::tm day = date;
  day.tm_mday += days;
  day.tm_hour = 12;  // away from midnight, so a daylight-saving change cannot move the day
  day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  std::mktime(&day);
  return std::to_string(day.tm_year + 1900) + "-" + std::to_string(day.tm_mon + 1) + "-" + std::to_string(day.tm_mday);
}

std::string ClassListQuery(char letter) {
  const std::string prefix = std::string("MainWinListVew") + letter;
  return "select *," + Alias("[item_clsno]", prefix + "1", "品类编号") + "," +
         Alias("[item_clsname]", prefix + "2", "品类名称") + " from tClass";
}

std::string GoodsListQuery(const std::string& classFilter, const std::string& fields) {
  struct Column {
    const char* name;
    const char* title;
  };
  static const Column kColumns[] = {
      {"item_no", "商品编号"},   {"item_name", "品名"},          {"item_clsno", "品类"},
      {"item_subno", "条码"},    {"item_salpri", "价格"},        {"item_period", "保质期"},
      {"item_netwei", "净含量"}, {"item_proarea", "生产标准号"}, {"item_supoth", "配料"},
  };
  // The built-in fields first, so that a user column of the same name never
  // stands in for one (FillListFromQuery takes the first field of a title).
  std::string sql = "select ";
  int n = 1;
  for (const Column& column : kColumns)
    sql.append(Alias(std::string("[") + column.name + "]", "MainWinListVewc" + std::to_string(n++), column.title))
        .append(",");
  return sql + fields + " from tGoods" + ClassFilter(classFilter);
}

std::string PrintListQuery(const std::string& classFilter, const std::string& fields) {
  struct Column {
    std::string expression;
    int number;
    const char* title;
  };
  const std::string today = FormatDateText(platform::Now(), 0);
  const Column columns[] = {
      {"''", 0, "打印"},
      {"[item_prinum]", 11, "最近印数"},
      {"[item_totalpri]", 12, "共计印数"},
      {"'1'", 1, "打印数量"},
      {SqlLiteral(today), 2, "生产日期"},
      {"[item_no]", 13, "商品编号"},
      {"[item_name]", 3, "品名"},
      {"[item_clsno]", 5, "品类"},
      {"[item_subno]", 4, "条码"},
      {"[item_salpri]", 6, "价格"},
      {"[item_period]", 8, "保质期"},
      {"[item_netwei]", 7, "净含量"},
      {"[item_proarea]", 9, "生产标准号"},
      {"[item_supoth]", 10, "配料"},
  };
  // The built-in fields first, as in GoodsListQuery.
  std::string sql = "select ";
  for (const Column& column : columns)
    sql.append(Alias(column.expression, "MainWinListVewe" + std::to_string(column.number), column.title)).append(",");
  return sql + fields + " from tGoods" + ClassFilter(classFilter);
}

bool FillPrintList(DatabaseConnection& connection, ListView& list, const std::string& whereClause, QWidget* strip) {
  return FillListFromQuery(connection, list, PrintListQuery("", GoodsFieldsForList(connection, list)) + whereClause, 0,
                           false, strip, true);
}

std::vector<std::string> GoodsColumnNames(DatabaseConnection& connection) {
  // Read from the file as it is now: SQLite describes a "select *" by the
  // schema this connection read last, which misses a column that another
  // program added since; the table's information is checked against the
  // file as it runs.
  const std::unique_ptr<platform::Recordset> columns = connection.RunQuery("pragma table_info(tGoods);");
  if (!columns || columns->Failed()) return {};
  const int nameField = columns->FindField("name");
  std::vector<std::string> names;
  for (; !columns->IsEnd(); columns->MoveNext()) names.push_back(columns->Field(nameField));
  if (columns->Failed()) return {};
  return names;
}

std::string GoodsFieldsForList(DatabaseConnection& connection, const ListView& list) {
  std::string fields;
  for (const std::string& name : GoodsColumnNames(connection)) {
    bool read = platform::EqualsIgnoreAsciiCase(name, "ID");
    for (int column = 1; !read && column < list.ColumnCount(); ++column)
      read = platform::EqualsIgnoreAsciiCase(name, list.ColumnTitle(column));
    if (!read) continue;
    fields += (fields.empty() ? "" : ",") + QuotedColumn(name);
  }
  return fields.empty() ? "*" : fields;
}

std::string ClassFilterClause(const std::optional<std::string>& classNumber) {
  return classNumber ? " where [item_clsno]=" + SqlLiteral(*classNumber) : std::string();
}

std::optional<std::string> PickerClassNumber(ListView& picker, char letter) {
  const int row = picker.CurrentRow();
  if (row <= 0) return std::nullopt;
  const int column =
      FindColumnByTitle(picker, core::TranslateText(std::string("MainWinListVew") + letter + "1", Gbk("品类编号")));
  // A class whose number is empty is still a class: it filters to its goods.
  return picker.CellText(row, column);
}

}  // namespace goods
