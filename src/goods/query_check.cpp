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
// PostgreSQL's (nested comments, $$ texts, E'' texts with backslashes) and
// MySQL's (# comments, "--" only before a blank, backslashes in texts, and
// code inside /*! */, which is refused). The check passes only when every
// reading finds a reading statement, so no reading a database could take
// differently lets a change through. False when a quote or comment does not
// end.
enum class Dialect { Common, Postgres, MySql };

// Reads a statement into tokens in one dialect, a step for each kind of
// thing that can start at the read position.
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
      } else if (Postgres() && c == '$' && !AfterWordByte(i_)) {
        ok = ReadDollar();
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
  bool Postgres() const { return dialect_ == Dialect::Postgres; }
  bool MySql() const { return dialect_ == Dialect::MySql; }
  bool At(size_t at, char c) const { return at < n_ && sql_[at] == c; }
  bool AfterWordByte(size_t at) const { return at > 0 && IsWordByte(sql_[at - 1]); }

  // "--" (in MySQL only before a blank or the end) and MySQL's "#".
  bool StartsLineComment() const {
    const char c = sql_[i_];
    return (c == '-' && At(i_ + 1, '-') && (!MySql() || i_ + 2 >= n_ || IsBlank(sql_[i_ + 2]))) || (MySql() && c == '#');
  }

  // /* */, nested in PostgreSQL.
  bool SkipBlockComment() {
    if (MySql() && At(i_ + 2, '!')) return false;
    int depth = 1;
    i_ += 2;
    while (depth > 0) {
      if (i_ + 1 >= n_) return false;
      if (sql_[i_] == '*' && sql_[i_ + 1] == '/') {
        --depth;
        i_ += 2;
      } else if (Postgres() && sql_[i_] == '/' && sql_[i_ + 1] == '*') {
        ++depth;
        i_ += 2;
      } else {
        ++i_;
      }
    }
    return true;
  }

  // A text or a quoted name: '', "", ``, [] in the common reading, and
  // PostgreSQL's E'' and U&"" standing apart from a word.
  bool StartsQuote() const {
    const char c = sql_[i_];
    return c == '\'' || c == '"' || c == '`' || (c == '[' && dialect_ == Dialect::Common) ||
           (Postgres() && (c == 'E' || c == 'e') && At(i_ + 1, '\'') && !AfterWordByte(i_)) || StartsEscapedName();
  }
  bool StartsEscapedName() const {
    const char c = sql_[i_];
    return Postgres() && (c == 'U' || c == 'u') && At(i_ + 1, '&') && At(i_ + 2, '"') && !AfterWordByte(i_);
  }

  // A doubled closing quote stands for itself; backslashes escape in E''
  // texts and in MySQL's texts. A U&"" name is kept as written: what its
  // escapes spell is not read here.
  bool ReadQuoted() {
    const char c = sql_[i_];
    const bool eText = c == 'E' || c == 'e';
    const bool escapes = eText || (MySql() && (c == '\'' || c == '"'));
    const bool escapedName = StartsEscapedName();
    if (escapedName) i_ += 2;
    if (eText) ++i_;
    const char open = sql_[i_];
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
    tokens_->push_back({open == '\'' ? Token::Text : Token::Name, text, escapedName});
    return true;
  }

  // $tag$ ... $tag$ (a $ with digits is a parameter, read as a word).
  bool ReadDollar() {
    size_t tagEnd = i_ + 1;
    while (tagEnd < n_ && IsWordByte(sql_[tagEnd]) && sql_[tagEnd] != '$') ++tagEnd;
    if (tagEnd < n_ && sql_[tagEnd] == '$' && !(tagEnd > i_ + 1 && sql_[i_ + 1] >= '0' && sql_[i_ + 1] <= '9')) {
      const std::string tag = sql_.substr(i_, tagEnd + 1 - i_);
      const size_t closing = sql_.find(tag, tagEnd + 1);
      if (closing == std::string::npos) return false;
      tokens_->push_back({Token::Text, sql_.substr(tagEnd + 1, closing - tagEnd - 1)});
      i_ = closing + tag.size();
    } else {
      size_t end = i_ + 1;
      while (end < n_ && IsWordByte(sql_[end])) ++end;
      tokens_->push_back({Token::Word, sql_.substr(i_, end - i_)});
      i_ = end;
    }
    return true;
  }

  void ReadWord() {
    size_t end = i_;
    while (end < n_ && IsWordByte(sql_[end])) ++end;
    std::string word = sql_.substr(i_, end - i_);
    for (char& ch : word)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    tokens_->push_back({Token::Word, word});
    i_ = end;
  }

  const std::string& sql_;
  const size_t n_;
  const Dialect dialect_;
  std::vector<Token>* tokens_;
  size_t i_ = 0;
};

bool Tokenize(const std::string& sql, Dialect dialect, std::vector<Token>* tokens) {
  return SqlScanner(sql, dialect, tokens).Run();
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
  for (const Dialect dialect : {Dialect::Common, Dialect::Postgres, Dialect::MySql}) {
    std::vector<Token> tokens;
    if (!Tokenize(sql, dialect, &tokens)) return false;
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
// name (as a word or quoted) just before "(", however a database reads
// the quotes and comments around it. What a view or a function of the
// source reaches is not in the text: SQLite refuses those itself, and the
// read-only transaction keeps the others from writing.
std::string RefusedFunctionInText(const std::string& query) {
  for (const Dialect dialect : {Dialect::Common, Dialect::Postgres, Dialect::MySql}) {
    std::vector<Token> tokens;
    if (!Tokenize(query, dialect, &tokens)) continue;  // such a text is refused as not reading
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
      if ((tokens[i].kind == Token::Word || tokens[i].kind == Token::Name) && IsSign(tokens, i + 1, '(') &&
          FindRefused(tokens[i].text))
        return platform::LowerAscii(tokens[i].text);
  }
  return {};
}

std::string EscapedNameInText(const std::string& query) {
  std::vector<Token> tokens;
  if (!Tokenize(query, Dialect::Postgres, &tokens)) return {};
  for (const Token& token : tokens)
    if (token.escaped) return "U&\"" + token.text + "\"";
  return {};
}

namespace {

// One option of a connection text: its name and value, blanks and braces
// around them dropped.
struct ConnectionOption {
  std::string name, value;
};

std::string Trimmed(const std::string& text) { return platform::TrimAscii(text, " \t"); }

// The options as a driver reads the text: split at every ";" (the SQLite
// driver), or with "{...}" values kept whole (the driver manager, psqlODBC).
std::vector<ConnectionOption> ConnectionOptions(const std::string& text, bool braces) {
  std::vector<ConnectionOption> options;
  std::string part;
  const auto flush = [&options, &part] {
    const size_t equals = part.find('=');
    if (equals != std::string::npos) {
      std::string value = Trimmed(part.substr(equals + 1));
      if (value.size() >= 2 && value.front() == '{' && value.back() == '}') value = value.substr(1, value.size() - 2);
      options.push_back({Trimmed(part.substr(0, equals)), value});
    }
    part.clear();
  };
  bool inBraces = false;
  for (const char c : text) {
    if (braces && c == '{') inBraces = true;
    if (braces && c == '}') inBraces = false;
    if (c == ';' && !inBraces) {
      flush();
      continue;
    }
    part += c;
  }
  flush();
  return options;
}

bool Contains(const std::string& text, const char* piece) {
  return platform::LowerAscii(text).find(piece) != std::string::npos;
}

// Options that run statements or write files, by the drivers that take them.
bool IsRefusedOption(const ConnectionOption& option) {
  const auto is = [&option](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&option](const char* name) { return platform::EqualsIgnoreAsciiCase(option.name, name); });
  };
  const bool off = option.value.empty() || option.value == "0";
  // psqlODBC: statements at every connect; server settings (-c, --name=,
  // or a service that brings them) for the session; the abbreviated flags
  // and the two that write log files.
  if (is({"ConnSettings", "A6", "CX"})) return true;
  if (is({"pqopt", "D5"}))
    return Contains(option.value, "-c") || Contains(option.value, "--") || Contains(option.value, "options") ||
           Contains(option.value, "service");
  if (is({"Debug", "B2", "CommLog", "B3"})) return !off;
  // The SQLite driver: a trace file, a journal mode that rewrites the
  // database, a library to load. The driver manager: a file DSN written.
  if (is({"TraceFile", "JournalMode", "SAVEFILE"})) return true;
  if (is({"LoadExt"})) return !option.value.empty();
  return false;
}

}  // namespace

std::string RefusedConnectionOption(const std::string& connectionText) {
  for (const bool braces : {false, true})
    for (const ConnectionOption& option : ConnectionOptions(connectionText, braces))
      if (IsRefusedOption(option)) return option.name;
  return {};
}

}  // namespace goods
