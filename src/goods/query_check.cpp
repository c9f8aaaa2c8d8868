// The reading of an external query's text.
#include "goods/query_check.h"

#include <algorithm>
#include <initializer_list>

#include "platform/odbc.h"
#include "platform/text.h"

namespace goods {
namespace {

// A statement cut into its words, names, texts and signs, as a database
// reads it: comments and blanks dropped, quotes kept apart from words.
struct Token {
  enum Kind { Word, Name, Text, Sign } kind;
  std::string text;  // a word in upper case; a sign as itself
  bool escaped = false;  // a name written with escapes: PostgreSQL's U&"..."
};

// The ways databases read quotes and comments: the common one (SQLite's),
// PostgreSQL's with standard_conforming_strings on and off (PostgresScanner)
// and MySQL's (# comments, "--" only before a blank, backslashes in texts,
// and code inside /*! */, which is refused). The check passes only when
// every reading finds a reading statement, so no reading a database could
// take differently lets a change through. Every reading is of the UTF-8
// bytes the driver sends, never of the GB18030 text: a GBK trail byte 0x5C
// is no backslash there.
enum class Dialect { Common, Postgres, PostgresBackslash, MySql };
constexpr Dialect kDialects[] = {Dialect::Common, Dialect::Postgres, Dialect::PostgresBackslash, Dialect::MySql};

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

// The statement's UTF-8 bytes, as the driver sends them, in one dialect.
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

// The token after the bracket that closes the one at open; tokens.size() when none does.
size_t AfterClosing(const std::vector<Token>& tokens, size_t open) {
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (IsSign(tokens, i, '(')) ++depth;
    if (IsSign(tokens, i, ')') && --depth == 0) return i + 1;
  }
  return tokens.size();
}

// True when tokens[from, to) form a query that reads: SELECT or VALUES, in
// brackets or not, or WITH whose common tables are such queries and whose
// statement is one.
bool ReadsData(const std::vector<Token>& tokens, size_t from, size_t to) {
  if (from >= to) return false;
  if (IsSign(tokens, from, '(')) {
    const size_t after = AfterClosing(tokens, from);
    return after <= to && ReadsData(tokens, from + 1, after - 1) &&
           (after == to || tokens[after].kind == Token::Word);  // a bracketed query, then UNION ... or ORDER BY ...
  }
  if (IsWord(tokens, from, "SELECT") || IsWord(tokens, from, "VALUES")) return true;
  if (!IsWord(tokens, from, "WITH")) return false;
  size_t i = from + 1;
  if (IsWord(tokens, i, "RECURSIVE")) ++i;
  while (true) {
    if (i >= to || tokens[i].kind == Token::Sign || tokens[i].kind == Token::Text) return false;  // the table's name
    ++i;
    if (IsSign(tokens, i, '(')) i = AfterClosing(tokens, i);  // its column names
    if (!IsWord(tokens, i, "AS")) return false;
    ++i;
    if (IsWord(tokens, i, "NOT")) ++i;
    if (IsWord(tokens, i, "MATERIALIZED")) ++i;
    if (!IsSign(tokens, i, '(')) return false;
    const size_t after = AfterClosing(tokens, i);
    if (after > to || !ReadsData(tokens, i + 1, after - 1)) return false;
    i = after;
    if (!IsSign(tokens, i, ',')) break;
    ++i;
  }
  return IsWord(tokens, i, "SELECT") || IsWord(tokens, i, "VALUES") || (IsSign(tokens, i, '(') && ReadsData(tokens, i, to));
}

}  // namespace

bool IsReadingStatement(const std::string& sql) {
  const std::string utf8 = platform::GbkToUtf8(sql);
  for (const Dialect dialect : kDialects) {
    std::vector<Token> tokens;
    if (!Tokenize(utf8, dialect, &tokens)) return false;
    while (!tokens.empty() && IsSign(tokens, tokens.size() - 1, ';')) tokens.pop_back();
    for (size_t i = 0; i < tokens.size(); ++i)
      if (IsSign(tokens, i, ';') || IsWord(tokens, i, "INTO")) return false;
    if (!ReadsData(tokens, 0, tokens.size())) return false;
  }
  return true;
}

namespace {

// Functions that no query of the list may call, by what they do beyond
// reading: load code or write files, change data (sequences, large
// objects), reach other servers or signal the server. Those of the
// installed drivers' databases: SQLite with the SQLite driver's own
// functions, and PostgreSQL with its usual extensions.
struct RefusedFunctionEntry {
  const char* name;  // "dblink_*": every name that starts with "dblink_"
  Reach reach;
};
constexpr RefusedFunctionEntry kRefusedFunctions[] = {
    {"load_extension", Reach::LoadsCodeOrWritesFiles},
    {"blob_export", Reach::LoadsCodeOrWritesFiles},
    {"writefile", Reach::LoadsCodeOrWritesFiles},
    {"fts3_tokenizer", Reach::LoadsCodeOrWritesFiles},
    {"lo_export", Reach::LoadsCodeOrWritesFiles},
    {"pg_file_write", Reach::LoadsCodeOrWritesFiles},
    {"pg_file_rename", Reach::LoadsCodeOrWritesFiles},
    {"pg_file_unlink", Reach::LoadsCodeOrWritesFiles},
    {"lo_import", Reach::ChangesData},
    {"lo_unlink", Reach::ChangesData},
    {"lo_put", Reach::ChangesData},
    {"lo_from_bytea", Reach::ChangesData},
    {"lo_create", Reach::ChangesData},
    {"lo_creat", Reach::ChangesData},
    {"lowrite", Reach::ChangesData},
    {"lo_truncate", Reach::ChangesData},
    {"lo_truncate64", Reach::ChangesData},
    {"nextval", Reach::ChangesData},
    {"setval", Reach::ChangesData},
    {"dblink", Reach::OtherServers},
    {"dblink_*", Reach::OtherServers},
    {"pg_terminate_backend", Reach::SignalsServer},
    {"pg_cancel_backend", Reach::SignalsServer},
    {"pg_reload_conf", Reach::SignalsServer},
    {"pg_rotate_logfile", Reach::SignalsServer},
    {"pg_logfile_rotate", Reach::SignalsServer},
    {"pg_promote", Reach::SignalsServer},
    {"pg_switch_wal", Reach::SignalsServer},
    // A query given to them as a text is run as it stands: no check here
    // reads what a text holds.
    {"query_to_xml*", Reach::RunsQueryText},
    {"cursor_to_xml*", Reach::RunsQueryText},
    {"ts_stat", Reach::RunsQueryText},
    {"ts_rewrite", Reach::RunsQueryText},
    {"crosstab*", Reach::RunsQueryText},
    {"connectby", Reach::RunsQueryText},
    {"xpath_table", Reach::RunsQueryText},
};

const RefusedFunctionEntry* FindRefused(std::string_view called) {
  for (const RefusedFunctionEntry& entry : kRefusedFunctions)
    if (platform::MatchesFunctionName(entry.name, called)) return &entry;
  return nullptr;
}

}  // namespace

std::vector<std::string> RefusedFunctionNames() {
  std::vector<std::string> names;
  for (const RefusedFunctionEntry& entry : kRefusedFunctions) names.push_back(entry.name);
  return names;
}

Reach ReachOf(std::string_view called) {
  const RefusedFunctionEntry* entry = FindRefused(called);
  return entry ? entry->reach : Reach::LoadsCodeOrWritesFiles;
}

// The refused function the query's text calls, "" when it calls none: a
// name (as a word or quoted) just before "(", or just after "." (PostgreSQL
// calls f(x) for x.f and (x).f when x has no field f), however a database
// reads the quotes and comments around it. What a view or a function of the
// source reaches is not in the text: SQLite refuses those itself, and the
// read-only transaction keeps the others from writing.
std::string RefusedFunctionInText(const std::string& query) {
  const std::string utf8 = platform::GbkToUtf8(query);
  for (const Dialect dialect : kDialects) {
    std::vector<Token> tokens;
    if (!Tokenize(utf8, dialect, &tokens)) continue;  // such a text is refused as not reading
    for (size_t i = 0; i < tokens.size(); ++i)
      if ((tokens[i].kind == Token::Word || tokens[i].kind == Token::Name) &&
          (IsSign(tokens, i + 1, '(') || (i > 0 && IsSign(tokens, i - 1, '.'))) && FindRefused(tokens[i].text))
        return platform::LowerAscii(platform::Utf8ToGbk(tokens[i].text));
  }
  return {};
}

std::string EscapedNameInText(const std::string& query) {
  const std::string utf8 = platform::GbkToUtf8(query);
  for (const Dialect dialect : {Dialect::Postgres, Dialect::PostgresBackslash}) {
    std::vector<Token> tokens;
    if (!Tokenize(utf8, dialect, &tokens)) continue;
    for (const Token& token : tokens)
      if (token.escaped) return platform::Utf8ToGbk("U&\"" + token.text + "\"");
  }
  return {};
}

bool ReadAsPostgres(const std::string& utf8, bool standardConformingStrings, std::string* marks) {
  std::vector<Token> tokens;
  return utf8.find('\0') == std::string::npos &&
         PostgresScanner(utf8, standardConformingStrings, &tokens, marks).Run();
}

namespace {

// One option of a connection text: its name and value, blanks and braces
// around them dropped.
struct ConnectionOption {
  std::string name, value;
};

std::string Trimmed(const std::string& text) { return platform::TrimAscii(text, " \t"); }

// How a driver reads a connection text: the SQLite driver ends an option at
// every ";"; the driver manager keeps "{...}" whole up to the first "}";
// psqlODBC does so too, but takes "}}" inside for one "}".
enum class Reading { EverySemicolon, Braces, EscapedBraces };

std::vector<ConnectionOption> ConnectionOptions(const std::string& text, Reading reading) {
  std::vector<ConnectionOption> options;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const size_t equals = text.find('=', i);
    const size_t semicolon = std::min(text.find(';', i), n);
    if (equals == std::string::npos || semicolon < equals) {  // no value
      i = semicolon + 1;
      continue;
    }
    ConnectionOption option{Trimmed(text.substr(i, equals - i)), {}};
    size_t v = equals + 1;
    while (v < n && (text[v] == ' ' || text[v] == '\t')) ++v;
    if (reading != Reading::EverySemicolon && v < n && text[v] == '{') {
      size_t j = v + 1;
      for (; j < n && !(text[j] == '}' && !(reading == Reading::EscapedBraces && j + 1 < n && text[j + 1] == '}'));
           ++j) {
        option.value += text[j];
        if (text[j] == '}') ++j;  // "}}"
      }
      i = std::min(text.find(';', j), n) + 1;
    } else {
      option.value = Trimmed(text.substr(v, semicolon - v));
      if (option.value.size() >= 2 && option.value.front() == '{' && option.value.back() == '}')
        option.value = option.value.substr(1, option.value.size() - 2);
      i = semicolon + 1;
    }
    options.push_back(std::move(option));
  }
  return options;
}

bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The keywords and values of a libpq connection string, read as libpq
// reads one (keyword = value, a value in '' or not, a backslash escaping
// the byte after it); false when libpq reads no such string in it (a URI,
// whose percent-encoding can spell any keyword, included).
bool LibpqOptions(const std::string& text, std::vector<ConnectionOption>* options) {
  const size_t n = text.size();
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < n && IsSpaceByte(text[i])) ++i;
  };
  while (true) {
    skipBlanks();
    if (i >= n) return true;
    const size_t start = i;
    while (i < n && text[i] != '=' && !IsSpaceByte(text[i])) ++i;
    ConnectionOption option{text.substr(start, i - start), {}};
    skipBlanks();
    if (i >= n || text[i] != '=') return false;
    ++i;
    skipBlanks();
    if (i < n && text[i] == '\'') {
      for (++i;; ++i) {
        if (i >= n) return false;
        if (text[i] == '\\' && i + 1 < n) ++i;
        else if (text[i] == '\'') break;
        option.value += text[i];
      }
      ++i;
    } else {
      for (; i < n && !IsSpaceByte(text[i]); ++i) {
        if (text[i] == '\\' && i + 1 < n) ++i;
        option.value += text[i];
      }
    }
    options->push_back(std::move(option));
  }
}

bool IsName(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&name](const char* one) { return platform::EqualsIgnoreAsciiCase(name, one); });
}

// libpq options of psqlODBC's pqopt that only say where and how to
// connect: none sets the session's settings (options, a service or the
// database name that may bring them, the client encoding), which could
// change how the server reads the query's text.
bool HarmlessLibpqOptions(const std::string& text) {
  std::vector<ConnectionOption> options;
  if (!LibpqOptions(text, &options)) return false;
  return std::all_of(options.begin(), options.end(), [](const ConnectionOption& option) {
    return IsName(option.name,
                  {"host", "hostaddr", "port", "user", "password", "passfile", "connect_timeout", "application_name",
                   "fallback_application_name", "keepalives", "keepalives_idle", "keepalives_interval",
                   "keepalives_count", "tcp_user_timeout", "sslmode", "sslcompression", "sslcert", "sslkey",
                   "sslpassword", "sslrootcert", "sslcrl", "sslcrldir", "sslsni", "requirepeer",
                   "ssl_min_protocol_version", "ssl_max_protocol_version", "gssencmode", "krbsrvname", "gsslib",
                   "target_session_attrs", "channel_binding"});
  });
}

// Options that run statements, write files or change how the server
// reads text, by the drivers that take them.
bool IsRefusedOption(const ConnectionOption& option) {
  const bool off = option.value.empty() || option.value == "0";
  // psqlODBC: statements at every connect; libpq options beyond where and
  // how to connect, however written; the two that write log files.
  if (IsName(option.name, {"ConnSettings", "A6", "CX"})) return true;
  if (IsName(option.name, {"pqopt", "D5"})) return !HarmlessLibpqOptions(option.value);
  if (IsName(option.name, {"Debug", "B2", "CommLog", "B3"})) return !off;
  // The SQLite driver: a trace file, a journal mode that rewrites the
  // database, a library to load. The driver manager: a file DSN written.
  if (IsName(option.name, {"TraceFile", "JournalMode", "SAVEFILE"})) return true;
  if (IsName(option.name, {"LoadExt"})) return !option.value.empty();
  return false;
}

constexpr Reading kReadings[] = {Reading::EverySemicolon, Reading::Braces, Reading::EscapedBraces};

// The text with %XX spelt out, as a URI's reader takes it.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A password inside an option's value: a libpq "password=" or a URI's
// "user:password@".
bool ValueGivesPassword(const std::string& value) {
  const std::string text = platform::LowerAscii(PercentDecoded(value));
  std::vector<ConnectionOption> options;
  if (LibpqOptions(text, &options))
    for (const ConnectionOption& option : options)
      if (IsName(option.name, {"password", "sslpassword"}) && !option.value.empty()) return true;
  for (size_t at = text.find("password"); at != std::string::npos; at = text.find("password", at + 1)) {
    size_t j = at + 8;
    while (j < text.size() && IsSpaceByte(text[j])) ++j;
    if (j < text.size() && text[j] == '=') return true;
  }
  const size_t scheme = text.find("://");
  if (scheme == std::string::npos) return false;
  const size_t hostEnd = std::min(text.find_first_of("/?", scheme + 3), text.size());
  const size_t at = text.rfind('@', hostEnd);
  return at != std::string::npos && at > scheme && text.find(':', scheme + 3) < at;
}

}  // namespace

std::string RefusedConnectionOption(const std::string& connectionText) {
  for (const Reading reading : kReadings)
    for (const ConnectionOption& option : ConnectionOptions(connectionText, reading))
      if (IsRefusedOption(option)) return option.name;
  return {};
}

bool ConnectionTextHasPassword(const std::string& connectionText) {
  for (const Reading reading : kReadings)
    for (const ConnectionOption& option : ConnectionOptions(connectionText, reading)) {
      if (IsName(option.name, {"PWD", "Password"}) && !platform::IsBlank(option.value)) return true;
      if (ValueGivesPassword(option.value)) return true;
    }
  return false;
}

}  // namespace goods
