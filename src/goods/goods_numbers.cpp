// The goods number and the EAN-13 barcode the goods editor proposes for a
// new goods row.
#include <algorithm>
#include <string>

#include "barcode/eanupc/check_digits.h"
#include "core/translation.h"
#include "goods/goods_editor.h"
#include "goods/sql_text.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::Gbk;

namespace {

std::string Zeros(int count) { return std::string(count > 0 ? static_cast<size_t>(count) : 0, '0'); }

// Digits only, at least one.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Decimal digit texts without leading zeros compared by value.
bool DigitsLess(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string PlusOne(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// A LIKE pattern matching texts that begin with prefix ("!" escapes).
std::string PrefixPattern(const std::string& prefix) {
  std::string pattern;
  for (size_t i = 0; i < prefix.size();) {
    const size_t length = platform::CharacterLength(prefix, i);
    const char c = prefix[i];
    // A trail byte is never a wildcard.
    if (length == 1 && (c == '!' || c == '%' || c == '_')) pattern.push_back('!');
    pattern.append(prefix, i, length);
    i += length;
  }
  return pattern + "%";
}

}  // namespace

std::string NextGoodsNumber(platform::DatabaseConnection& connection, const std::string& table, int width,
                            const std::string& column, const std::string& prefix) {
  platform::ProcessPendingMessages();
  // The largest number in use after the prefix, whatever the class of its goods.
  std::string largest = "0";
  if (auto records = connection.RunQuery("select [" + column + "] from " + table + " where [" + column + "] like " +
                                         SqlLiteral(PrefixPattern(prefix)) + " escape '!'")) {
    for (; !records->IsEnd(); records->MoveNext()) {
      const std::string number = records->Field(0);
      if (number.compare(0, prefix.size(), prefix) != 0) continue;  // LIKE ignores letter case
      std::string digits = number.substr(prefix.size());
      if (!AllDigits(digits)) continue;
      digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
      if (DigitsLess(largest, digits)) largest = digits;
    }
  }
  const std::string n = PlusOne(largest);
  return prefix + Zeros(width - static_cast<int>(prefix.size()) - static_cast<int>(n.size())) + n;
}

std::string AskBarcodePrefix(const std::string& initial) {
  platform::ProcessPendingMessages();
  const std::string prompt = TranslateText("ProjectWinInfo26", Gbk("请输入商品条形码前缀码：")) + "\r\n" +
                             TranslateText("ProjectWinInfo27", Gbk("中国：690、691、692、693；")) + "\r\n" +
                             TranslateText("ProjectWinInfo28", Gbk("中国台湾：471；中国香港：489；中国澳门：958"));
  int value = static_cast<int>(platform::ParseLeadingNumber(initial));
  if (!platform::Dialogs()->InputInteger(prompt, TranslateText("ProjectWinInfo29", Gbk("商品条形码前缀码")), &value))
    return "0";
  return std::to_string(value);
}

std::string MakeEan13FromNumber(const std::string& number, int width) {
  const std::string prefix = AskBarcodePrefix("900");
  const std::string data =
      prefix + Zeros(width - static_cast<int>(number.size()) - static_cast<int>(prefix.size())) + number;
  if (data.size() != 12 || !AllDigits(data)) {
    // No EAN-13 can carry it; a barcode drawn from it would not scan.
    platform::ShowMessage(TranslateText("ProduWinInfo6", Gbk("条码数据[")) + platform::ShownCellText(data) +
                              TranslateText("ProduWinInfo7", Gbk("]不是12位数字，无法生成EAN-13条码！")),
                          TranslateText("ProduWinInfoa", Gbk("提示")));
    return {};
  }
  return data + barcode::Ean13CheckDigit(data);
}

}  // namespace goods
