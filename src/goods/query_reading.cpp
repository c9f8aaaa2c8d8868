// How databases read the text of a query: SQLite's and MySQL's scanner,
// PostgreSQL's lexer, and the tokens the checks go by.
#include "goods/query_reading.h"

#include <algorithm>

#include "goods/query_check.h"

namespace goods {
namespace {

// A word as the check compares it: ASCII letters in upper case.
Token WordToken(std::string word) {
  for (char& ch : word)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return {Token::Word, std::move(word)};
}

// Reads a statement into tokens as SQLite or MySQL does, a step for each
// kind of thing that can start at the read position.
class SqlScanner {
 public:
  SqlScanner(const std::string& sql, Dialect dialect, std::vector<Token>* tokens)
      : sql_(sql), n_(sql.size()), dialect_(dialect), tokens_(tokens) {}

  // False when a quote or comment does not end, or for MySQL's /*! */.
  bool Run() {
    tokens_->clear();
    while (i_ < n_) {
      const char c = sql_[i_];
      bool ok = true;
      if (IsBlank(c)) {
        ++i_;
      } else if (StartsLineComment()) {
        i_ = std::min(sql_.find('\n', i_), n_);
      } else if (c == '/' && At(i_ + 1, '*')) {
        ok = SkipBlockComment();
      } else if (StartsQuote()) {
        ok = ReadQuoted();
      } else if (IsWordByte(c)) {
        ReadWord();
      } else {
        tokens_->push_back({Token::Sign, std::string(1, c)});
        ++i_;
      }
      if (!ok) return false;
    }
    return true;
  }

 private:
  static bool IsWordByte(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
  bool MySql() const { return dialect_ == Dialect::MySql; }
  bool At(size_t at, char c) const { return at < n_ && sql_[at] == c; }

  // "--" (in MySQL only before a blank or the end) and MySQL's "#".
  bool StartsLineComment() const {
    const char c = sql_[i_];
    return (c == '-' && At(i_ + 1, '-') && (!MySql() || i_ + 2 >= n_ || IsBlank(sql_[i_ + 2]))) || (MySql() && c == '#');
  }

  // /* */, not nested.
  bool SkipBlockComment() {
    if (MySql() && At(i_ + 2, '!')) return false;
    const size_t end = sql_.find("*/", i_ + 2);
    if (end == std::string::npos) return false;
    i_ = end + 2;
    return true;
  }

  // A text or a quoted name: '', "", ``, and [] in the common reading.
  bool StartsQuote() const {
    const char c = sql_[i_];
    return c == '\'' || c == '"' || c == '`' || (c == '[' && dialect_ == Dialect::Common);
  }

  // A doubled closing quote stands for itself; backslashes escape in MySQL's texts.
  bool ReadQuoted() {
    const char open = sql_[i_];
    const bool escapes = MySql() && (open == '\'' || open == '"');
    const char close = open == '[' ? ']' : open;
    std::string text;
    for (++i_;; ++i_) {
      if (i_ >= n_) return false;
      if (escapes && sql_[i_] == '\\' && i_ + 1 < n_) {
        text += sql_[++i_];
      } else if (sql_[i_] == close) {
        if (close != ']' && At(i_ + 1, close)) {
          text += sql_[++i_];
        } else {
          break;
        }
      } else {
        text += sql_[i_];
      }
    }
    ++i_;
    tokens_->push_back({open == '\'' ? Token::Text : Token::Name, text});
    return true;
  }

  void ReadWord() {
    size_t end = i_;
    while (end < n_ && IsWordByte(sql_[end])) ++end;
    tokens_->push_back(WordToken(sql_.substr(i_, end - i_)));
    i_ = end;
  }

  const std::string& sql_;
  const size_t n_;
  const Dialect dialect_;
  std::vector<Token>* tokens_;
  size_t i_ = 0;
};

// Reads a statement into tokens as PostgreSQL's lexer does, with
// standard_conforming_strings on or off; marks (when given) gets one letter
// for each byte: what it belongs to (query_check.h). False where the server
// refuses the text itself: a quote or comment that does not end, a U&''
// text with the setting off. A number with letters right after it, which
// servers refuse or (0x1F, from version 16) read as one number, ends before
// them: no text or comment begins or ends differently for it.
class PostgresScanner {
 public:
  PostgresScanner(const std::string& sql, bool standardStrings, std::vector<Token>* tokens, std::string* marks)
      : sql_(sql), n_(sql.size()), standardStrings_(standardStrings), tokens_(tokens), marks_(marks) {}

  bool Run() {
    tokens_->clear();
    if (marks_) marks_->assign(n_, ' ');
    while (i_ < n_) {
      const char c = sql_[i_];
      const char lower = static_cast<char>(c | 0x20);
      const size_t start = i_;
      bool ok = true;
      char mark = 'o';
      if (IsSpace(c)) {
        ++i_;
        continue;
      }
      if (c == '-' && At(i_ + 1, '-')) {
        i_ = LineEnd(i_);
        mark = 'c';
      } else if (c == '/' && At(i_ + 1, '*')) {
        ok = SkipBlockComment();
        mark = 'c';
      } else if (c == '\'' || ((lower == 'e' || lower == 'b' || lower == 'x') && At(i_ + 1, '\''))) {
        const Kind kind = lower == 'e' ? Kind::Escapes : lower == 'b' || lower == 'x' ? Kind::Bits
                          : standardStrings_                                      ? Kind::Plain
                                                                                  : Kind::Escapes;
        ok = ReadText(c == '\'' ? 0 : 1, kind);
        mark = 's';
      } else if (lower == 'u' && At(i_ + 1, '&') && At(i_ + 2, '\'')) {
        ok = standardStrings_ && ReadText(2, Kind::Plain);
        mark = 's';
      } else if (c == '"' || (lower == 'u' && At(i_ + 1, '&') && At(i_ + 2, '"'))) {
        ok = ReadQuotedName(c != '"');
        mark = 'q';
      } else if (c == '$') {
        ok = ReadDollar(&mark);
      } else if (IsDigit(c) || (c == '.' && i_ + 1 < n_ && IsDigit(sql_[i_ + 1]))) {
        ok = ReadNumber();
        mark = 'n';
      } else if (IsIdentStart(c)) {
        ReadIdentifier();
        mark = 'w';
      } else {
        tokens_->push_back({Token::Sign, std::string(1, c)});
        ++i_;
      }
      if (!ok) return false;
      if (marks_) {
        std::fill(marks_->begin() + static_cast<long>(start), marks_->begin() + static_cast<long>(i_), mark);
        (*marks_)[start] = static_cast<char>(mark - 'a' + 'A');
      }
    }
    return true;
  }

 private:
  enum class Kind { Plain, Escapes, Bits };

  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsIdentStart(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }
  static bool IsIdentByte(char c) { return IsIdentStart(c) || IsDigit(c) || c == '$'; }
  bool At(size_t at, char c) const { return at < n_ && sql_[at] == c; }
  // A "--" comment ends before a line feed or a carriage return.
  size_t LineEnd(size_t from) const { return std::min(sql_.find_first_of("\r\n", from), n_); }

  // /* */, nested.
  bool SkipBlockComment() {
    int depth = 1;
    i_ += 2;
    while (depth > 0) {
      if (i_ + 1 >= n_) return false;
      if (sql_[i_] == '*' && sql_[i_ + 1] == '/') {
        --depth;
        i_ += 2;
      } else if (sql_[i_] == '/' && sql_[i_ + 1] == '*') {
        ++depth;
        i_ += 2;
      } else {
        ++i_;
      }
    }
    return true;
  }

  // Where a text that ended at from goes on: blanks and comments with a line
  // break among them, then a quote, continue it; npos when nothing does.
  size_t Continuation(size_t j) const {
    while (j < n_ && (sql_[j] == ' ' || sql_[j] == '\t' || sql_[j] == '\f' || sql_[j] == '\v' ||
                      (sql_[j] == '-' && At(j + 1, '-'))))
      j = sql_[j] == '-' ? LineEnd(j) : j + 1;
    if (j >= n_ || (sql_[j] != '\n' && sql_[j] != '\r')) return std::string::npos;
    for (++j; j < n_;) {
      if (IsSpace(sql_[j])) {
        ++j;
      } else if (sql_[j] == '-' && At(j + 1, '-')) {
        j = LineEnd(j);
        if (j >= n_) return std::string::npos;
        ++j;
      } else {
        break;
      }
    }
    return At(j, '\'') ? j : std::string::npos;
  }

  // A text after a prefix of prefix bytes: '' doubled stands for a quote
  // (not in B'' and X''), a backslash escapes the byte after it in E''
  // texts (and in all but B'', X'' and U&'' with the setting off).
  bool ReadText(size_t prefix, Kind kind) {
    std::string text;
    i_ += prefix + 1;
    while (true) {
      if (i_ >= n_) return false;
      const char c = sql_[i_];
      if (kind == Kind::Escapes && c == '\\') {
        if (i_ + 1 >= n_) return false;
        text += sql_[i_ + 1];
        i_ += 2;
      } else if (c == '\'' && kind != Kind::Bits && At(i_ + 1, '\'')) {
        text += c;
        i_ += 2;
      } else if (c == '\'') {
        const size_t next = Continuation(i_ + 1);
        if (next == std::string::npos) break;
        i_ = next + 1;
      } else {
        text += c;
        ++i_;
      }
    }
    ++i_;
    tokens_->push_back({Token::Text, text});
    return true;
  }

  // "" or U&"": a doubled quote stands for itself. A U&"" name is kept as
  // written: what its escapes spell is not read here.
  bool ReadQuotedName(bool escaped) {
    std::string text;
    i_ += escaped ? 3 : 1;
    while (true) {
      if (i_ >= n_) return false;
      if (sql_[i_] == '"') {
        if (!At(i_ + 1, '"')) break;
        ++i_;
      }
      text += sql_[i_++];
    }
    ++i_;
    tokens_->push_back({Token::Name, text, escaped});
    return true;
  }

  // $tag$ ... $tag$ (a tag of letters, digits and "_", not starting with a
  // digit, or none), a parameter $1, or a lone "$".
  bool ReadDollar(char* mark) {
    size_t j = i_ + 1;
    if (j < n_ && IsIdentStart(sql_[j]))
      while (j < n_ && IsIdentByte(sql_[j]) && sql_[j] != '$') ++j;
    if (At(j, '$')) {
      const std::string tag = sql_.substr(i_, j + 1 - i_);
      const size_t closing = sql_.find(tag, j + 1);
      if (closing == std::string::npos) return false;
      tokens_->push_back({Token::Text, sql_.substr(j + 1, closing - j - 1)});
      i_ = closing + tag.size();
      *mark = 's';
      return true;
    }
    if (i_ + 1 < n_ && IsDigit(sql_[i_ + 1])) {
      j = i_ + 1;
      while (j < n_ && IsDigit(sql_[j])) ++j;
      tokens_->push_back({Token::Word, sql_.substr(i_, j - i_)});
      i_ = j;
      *mark = 'n';
      return true;
    }
    tokens_->push_back({Token::Sign, "$"});
    ++i_;
    return true;
  }

  // 12, 1.5, .5, 1., 1e5, 1.5E-3; ".." after digits is no decimal point.
  bool ReadNumber() {
    size_t j = i_;
    while (j < n_ && IsDigit(sql_[j])) ++j;
    if (At(j, '.') && !At(j + 1, '.')) {
      ++j;
      while (j < n_ && IsDigit(sql_[j])) ++j;
    }
    if (j < n_ && (sql_[j] == 'e' || sql_[j] == 'E')) {
      size_t k = j + 1;
      if (At(k, '+') || At(k, '-')) ++k;
      if (k < n_ && IsDigit(sql_[k])) {
        while (k < n_ && IsDigit(sql_[k])) ++k;
        j = k;
      }
    }
    tokens_->push_back({Token::Word, sql_.substr(i_, j - i_)});
    i_ = j;
    return true;
  }

  void ReadIdentifier() {
    size_t end = i_;
    while (end < n_ && IsIdentByte(sql_[end])) ++end;
    tokens_->push_back(WordToken(sql_.substr(i_, end - i_)));
    i_ = end;
  }

  const std::string& sql_;
  const size_t n_;
  const bool standardStrings_;
  std::vector<Token>* tokens_;
  std::string* marks_;
  size_t i_ = 0;
};


}  // namespace

bool Tokenize(const std::string& utf8, Dialect dialect, std::vector<Token>* tokens) {
  if (utf8.find('\0') != std::string::npos) return false;  // the server would read less than the check
  if (dialect == Dialect::Postgres || dialect == Dialect::PostgresBackslash)
    return PostgresScanner(utf8, dialect == Dialect::Postgres, tokens, nullptr).Run();
  return SqlScanner(utf8, dialect, tokens).Run();
}

bool IsWord(const std::vector<Token>& tokens, size_t i, const char* word) {
  return i < tokens.size() && tokens[i].kind == Token::Word && tokens[i].text == word;
}

bool IsSign(const std::vector<Token>& tokens, size_t i, char sign) {
  return i < tokens.size() && tokens[i].kind == Token::Sign && tokens[i].text[0] == sign;
}

bool ReadAsPostgres(const std::string& utf8, bool standardConformingStrings, std::string* marks) {
  std::vector<Token> tokens;
  return utf8.find('\0') == std::string::npos &&
         PostgresScanner(utf8, standardConformingStrings, &tokens, marks).Run();
}

}  // namespace goods
