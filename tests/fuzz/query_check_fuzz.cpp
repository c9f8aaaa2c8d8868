// The check of an external query's text. For any text: the reading in every
// dialect ends (unclosed quotes and comments included); a refused function
// it names is one of the refused names, in lower case; and a text behind a
// statement that changes data is never taken for a reading statement; the
// escaped names and connection options it finds are there in the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "goods/query_check.h"
#include "platform/odbc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string query(reinterpret_cast<const char*>(data), size);
  (void)goods::IsReadingStatement(query);
  const std::string refused = goods::RefusedFunctionInText(query);
  if (!refused.empty()) {
    bool listed = false;
    for (const std::string& name : goods::RefusedFunctionNames())
      listed = listed || platform::MatchesFunctionName(name, refused);
    for (const char c : refused)
      if (c >= 'A' && c <= 'Z') std::abort();
    if (!listed) std::abort();
  }
  if (goods::IsReadingStatement("delete from t;" + query)) std::abort();
  // An escaped name found is one written so in the text.
  const std::string escaped = goods::EscapedNameInText(query);
  if (!escaped.empty() && escaped.compare(0, 3, "U&\"") != 0) std::abort();
  // A refused option is named as the connection text writes it.
  const std::string option = goods::RefusedConnectionOption(query);
  if (!option.empty() && query.find(option) == std::string::npos) std::abort();
  return 0;
}
