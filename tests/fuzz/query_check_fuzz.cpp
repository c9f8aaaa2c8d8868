// The check of an external query's text. For any text: the reading in every
// dialect ends (unclosed quotes and comments included); a refused function
// it names is one of the refused names, in lower case; and a text behind a
// statement that changes data is never taken for a reading statement; the
// escaped names and connection options it finds are there in the text.
// And the check's reading of PostgreSQL agrees with the server's lexer,
// written out below after its rules (flex's longest match over the states
// of scan.l), on where every text, quoted name, comment, word and number
// begins and ends, with standard_conforming_strings on and off.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "goods/query_check.h"
#include "platform/odbc.h"
#include "platform/text.h"

namespace {

bool Space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool HorizSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool Newline(unsigned char c) { return c == '\n' || c == '\r'; }
bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IdentStart(unsigned char c) { return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IdentCont(unsigned char c) { return IdentStart(c) || Digit(c) || c == '$'; }
bool DolqCont(unsigned char c) { return IdentStart(c) || Digit(c); }
bool OpChar(unsigned char c) { return c != 0 && std::strchr("~!@#^&|`?+-*/%<>=", c) != nullptr; }

// The server's lexer over s; marks as ReadAsPostgres gives them.
class ServerLexer {
 public:
  ServerLexer(const std::string& s, bool scs) : s_(s), n_(s.size()), scs_(scs) {}

  bool Run(std::string* marks) {
    marks->assign(n_, ' ');
    marks_ = marks;
    size_t i = 0;
    while (i < n_) {
      const size_t end = Token(i);
      if (end == kError) return false;
      i = end;
    }
    return true;
  }

 private:
  static constexpr size_t kError = static_cast<size_t>(-1);
  unsigned char At(size_t i) const { return i < n_ ? static_cast<unsigned char>(s_[i]) : 0; }
  bool Has(size_t i, const char* text) const { return s_.compare(i, std::strlen(text), text) == 0; }
  void Mark(size_t from, size_t to, char kind) {
    for (size_t k = from; k < to; ++k) (*marks_)[k] = kind;
    (*marks_)[from] = static_cast<char>(kind - 'a' + 'A');
  }

  // Lengths of the numeric rules at i: integer, decimal, real; 0 where one does not match.
  size_t Integer(size_t i) const {
    size_t j = i;
    while (Digit(At(j))) ++j;
    return j - i;
  }
  size_t Decimal(size_t i) const {
    const size_t before = Integer(i);
    if (At(i + before) != '.') return 0;
    const size_t after = Integer(i + before + 1);
    return before + after > 0 ? before + 1 + after : 0;
  }
  // ({integer}|{decimal})[Ee][-+]?{digit}+, and realfail without the digits.
  size_t Real(size_t i, bool* fail) const {
    size_t best = 0;
    *fail = false;
    for (const size_t mantissa : {Integer(i), Decimal(i)}) {
      if (mantissa == 0 || (At(i + mantissa) != 'e' && At(i + mantissa) != 'E')) continue;
      size_t j = i + mantissa + 1;
      const bool sign = At(j) == '+' || At(j) == '-';
      if (sign) ++j;
      const size_t digits = Integer(j);
      if (digits > 0 && j + digits - i > best) best = j + digits - i;
      if (digits == 0 && sign && j - i > best) {
        best = j - i;
        *fail = true;
      }
    }
    return best;
  }

  // One token from the initial state; where the next one starts.
  size_t Token(size_t i) {
    struct Rule {
      size_t length;
      int kind;
    };
    enum { kBlank, kComment, kBlockComment, kNChar, kText, kEText, kBitText, kUText, kName, kUName, kDollar, kSign, kParam,
           kNumber, kDecimalFail, kJunk, kIdentifier, kOperator };
    Rule best{0, kSign};
    const auto offer = [&best](size_t length, int kind) {
      if (length > best.length) best = {length, kind};  // the earlier rule wins a tie
    };
    const unsigned char c = At(i), lower = c | 0x20;
    if (Space(c)) {
      size_t j = i;
      while (Space(At(j))) ++j;
      offer(j - i, kBlank);
    }
    if (Has(i, "--")) {
      size_t j = i;
      while (j < n_ && !Newline(At(j))) ++j;
      offer(j - i, kComment);
    }
    if (Has(i, "/*")) {
      size_t j = i + 2;
      while (OpChar(At(j))) ++j;
      offer(j - i, kBlockComment);
    }
    if ((lower == 'b' || lower == 'x') && At(i + 1) == '\'') offer(2, kBitText);
    if (lower == 'n' && At(i + 1) == '\'') offer(2, kNChar);  // the keyword NCHAR, then the text
    if (c == '\'') offer(1, kText);
    if (lower == 'e' && At(i + 1) == '\'') offer(2, kEText);
    if (lower == 'u' && At(i + 1) == '&' && At(i + 2) == '\'') offer(3, kUText);
    if (c == '$') {
      size_t j = i + 1;
      if (IdentStart(At(j)))
        while (DolqCont(At(j))) ++j;
      if (At(j) == '$') offer(j + 1 - i, kDollar);
      else if (j > i + 1) offer(j - i, kSign);  // dolqfailed: "$" alone, the rest again
    }
    if (c == '"') offer(1, kName);
    if (lower == 'u' && At(i + 1) == '&' && At(i + 2) == '"') offer(3, kUName);
    if (c == '$' && Digit(At(i + 1))) {
      const size_t digits = Integer(i + 1);
      offer(1 + digits, kParam);
      if (IdentStart(At(i + 1 + digits))) offer(2 + digits, kJunk);
    }
    const size_t integer = Integer(i), decimal = Decimal(i);
    bool realFail = false;
    const size_t real = Real(i, &realFail);
    offer(integer, kNumber);
    offer(decimal, kNumber);
    if (integer > 0 && At(i + integer) == '.' && At(i + integer + 1) == '.') offer(integer + 2, kDecimalFail);
    offer(real, realFail ? kJunk : kNumber);
    for (const size_t number : {integer, decimal, realFail ? size_t{0} : real})
      if (number > 0 && IdentStart(At(i + number))) offer(number + 1, kJunk);
    if (IdentStart(c)) {
      size_t j = i + 1;
      while (IdentCont(At(j))) ++j;
      offer(j - i, kIdentifier);
    }
    if (OpChar(c)) {
      size_t j = i;
      while (OpChar(At(j))) ++j;
      // An operator ends before "/*" or "--" inside it.
      for (size_t k = i + 1; k + 1 < j; ++k)
        if (Has(k, "/*") || Has(k, "--")) {
          j = k;
          break;
        }
      offer(j - i, kOperator);
    }
    offer(1, kSign);
    switch (best.kind) {
      case kBlank:
        return i + best.length;
      case kComment:
        Mark(i, i + best.length, 'c');
        return i + best.length;
      case kBlockComment:
        return BlockComment(i);
      case kNChar:
        Mark(i, i + 1, 'w');
        return i + 1;
      case kText:
        return Text(i, best.length, scs_ ? Quotes::Standard : Quotes::Escapes);
      case kEText:
        return Text(i, best.length, Quotes::Escapes);
      case kBitText:
        return Text(i, best.length, Quotes::Bits);
      case kUText:
        return scs_ ? Text(i, best.length, Quotes::Standard) : kError;
      case kName:
      case kUName:
        return Name(i, best.length);
      case kDollar:
        return Dollar(i, best.length);
      case kParam:
      case kNumber:
        Mark(i, i + best.length, 'n');
        return i + best.length;
      case kDecimalFail:
        Mark(i, i + best.length - 2, 'n');
        return i + best.length - 2;
      case kJunk:
        return kError;
      case kIdentifier:
        Mark(i, i + best.length, 'w');
        return i + best.length;
      default:  // signs and operators: one mark per byte
        for (size_t k = i; k < i + (best.kind == kOperator ? best.length : 1); ++k) Mark(k, k + 1, 'o');
        return i + (best.kind == kOperator ? best.length : 1);
    }
  }

  // The xc state: nested /* */.
  size_t BlockComment(size_t start) {
    int depth = 0;
    size_t j = start + 2;
    while (true) {
      if (j >= n_) return kError;
      if (Has(j, "/*")) {
        ++depth;
        j += 2;
      } else if (At(j) == '*') {
        size_t k = j;
        while (At(k) == '*') ++k;
        if (At(k) == '/') {
          j = k + 1;
          if (depth-- <= 0) break;
        } else {
          j = k;
        }
      } else {
        ++j;
      }
    }
    Mark(start, j, 'c');
    return j;
  }

  enum class Quotes { Standard, Escapes, Bits };

  // quotecontinue after a closing quote at j: where the next text part starts, or npos.
  size_t Continue(size_t j) const {
    while (HorizSpace(At(j)) || Has(j, "--")) {
      if (At(j) == '-')
        while (j < n_ && !Newline(At(j))) ++j;
      else
        ++j;
    }
    if (!Newline(At(j))) return std::string::npos;
    ++j;
    while (true) {
      if (Space(At(j))) {
        ++j;
      } else if (Has(j, "--")) {
        size_t k = j;
        while (k < n_ && !Newline(At(k))) ++k;
        if (k >= n_) return std::string::npos;
        j = k + 1;
      } else {
        break;
      }
    }
    return At(j) == '\'' ? j + 1 : std::string::npos;
  }

  // The xq, xe, xus, xb and xh states with xqs after each closing quote.
  size_t Text(size_t start, size_t opening, Quotes quotes) {
    size_t j = start + opening;
    while (true) {
      if (j >= n_) return kError;
      if (quotes == Quotes::Escapes && At(j) == '\\') {
        if (j + 1 >= n_) return kError;
        j += 2;
      } else if (At(j) == '\'') {
        if (quotes != Quotes::Bits && At(j + 1) == '\'') {
          j += 2;
          continue;
        }
        const size_t next = Continue(j + 1);
        if (next == std::string::npos) {
          ++j;
          break;
        }
        j = next;
      } else {
        ++j;
      }
    }
    Mark(start, j, 's');
    return j;
  }

  size_t Name(size_t start, size_t opening) {
    size_t j = start + opening;
    while (true) {
      if (j >= n_) return kError;
      if (At(j) == '"') {
        if (At(j + 1) != '"') break;
        ++j;
      }
      ++j;
    }
    Mark(start, j + 1, 'q');
    return j + 1;
  }

  // xdolq: a delimiter that is not the opening one gives back its last "$".
  size_t Dollar(size_t start, size_t opening) {
    const std::string tag = s_.substr(start, opening);
    size_t j = start + opening;
    while (true) {
      if (j >= n_) return kError;
      if (At(j) != '$') {
        ++j;
        continue;
      }
      size_t k = j + 1;
      if (IdentStart(At(k)))
        while (DolqCont(At(k))) ++k;
      if (At(k) != '$') {
        j = k;
        continue;
      }
      if (s_.compare(j, k + 1 - j, tag) == 0) {
        j = k + 1;
        break;
      }
      j = k;
    }
    Mark(start, j, 's');
    return j;
  }

  const std::string& s_;
  const size_t n_;
  const bool scs_;
  std::string* marks_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string query(reinterpret_cast<const char*>(data), size);
  (void)goods::IsReadingStatement(query);
  const std::string refused = goods::RefusedFunctionInText(query);
  if (!refused.empty()) {
    bool listed = false;
    for (const std::string& name : goods::RefusedFunctionNames())
      listed = listed || platform::MatchesFunctionName(name, refused);
    // In lower case: ASCII letters, not the trail bytes of GBK characters.
    if (platform::LowerAscii(refused) != refused) std::abort();
    if (!listed) std::abort();
  }
  if (goods::IsReadingStatement("delete from t;" + query)) std::abort();
  // An escaped name found is one written so in the text.
  const std::string escaped = goods::EscapedNameInText(query);
  if (!escaped.empty() && escaped.compare(0, 3, "U&\"") != 0) std::abort();
  // A refused option is named as the connection text writes it.
  const std::string option = goods::RefusedConnectionOption(query);
  if (!option.empty() && query.find(option) == std::string::npos) std::abort();
  // So is one of the program's own.
  const std::string own = goods::ProgramOptionInText(query);
  if (!own.empty() && query.find(own) == std::string::npos) std::abort();
  (void)goods::LibraryNamedInText(query, {"SQLite3", "PostgreSQL Unicode"});
  // The bytes as the server gets them: where both read the text, they
  // read every byte alike.
  for (const bool scs : {true, false}) {
    std::string checked, server;
    if (goods::ReadAsPostgres(query, scs, &checked) && ServerLexer(query, scs).Run(&server) && checked != server)
      std::abort();
  }
  return 0;
}
