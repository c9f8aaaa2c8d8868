// The external data source: the parameter window and filling the print list from it.
#include "goods/parameter_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/list_fill.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::FromQString;
using platform::Gbk;
using platform::ToQString;

namespace {

// Shown when a key is absent, for the user to fill in: a data source set up
// in odbc.ini. The hint names the driver form too.
constexpr const char* kConnectionTemplate = "DSN=DataSourceName;UID=User;PWD=Password;";
constexpr const char* kConnectionHint =
    "DSN=DataSourceName;UID=User;PWD=Password;\nDriver=SQLite3;Database=/path/to/file.db;";
constexpr const char* kQueryTemplate = "select * from Table where Condition";

// Blanks and "ODBC;" before the attributes, as older settings stored them,
// mean nothing to the driver manager. The source is only read, so no file is
// to be made for it and no code loaded into the program: the SQLite driver
// makes a missing database file unless told NoCreat=1, and loads the
// libraries that LoadExt names; the first of repeated attributes counts, so
// both go first, before what the user wrote. Other drivers pass over an
// attribute they do not know.
std::string ConnectionTextForDriver(const std::string& text) {
  const std::string fixed = "NoCreat=1;LoadExt=;";
  const size_t start = std::min(text.find_first_not_of(' '), text.size());
  if (text.size() - start >= 5 && platform::EqualsIgnoreAsciiCase(text.substr(start, 5), "ODBC;"))
    return fixed + text.substr(start + 5);
  return fixed + text;
}

// True when a connection text gives a password (PWD or Password with a value).
bool HasPassword(const std::string& connectionText) {
  size_t start = 0;
  while (start < connectionText.size()) {
    size_t end = connectionText.find(';', start);
    if (end == std::string::npos) end = connectionText.size();
    const std::string attribute = connectionText.substr(start, end - start);
    const size_t equals = attribute.find('=');
    if (equals != std::string::npos) {
      std::string key = attribute.substr(0, equals);
      key.erase(0, std::min(key.find_first_not_of(' '), key.size()));
      key.erase(key.find_last_not_of(' ') + 1);
      if ((platform::EqualsIgnoreAsciiCase(key, "PWD") || platform::EqualsIgnoreAsciiCase(key, "Password")) &&
          !platform::IsBlank(attribute.substr(equals + 1)))
        return true;
    }
    start = end + 1;
  }
  return false;
}

// A statement cut into its words, names, texts and signs, as a database
// reads it: comments and blanks dropped, quotes kept apart from words.
struct Token {
  enum Kind { Word, Name, Text, Sign } kind;
  std::string text;  // a word in upper case; a sign as itself
};

// The ways databases read quotes and comments: the common one (SQLite's),
// PostgreSQL's (nested comments, $$ texts, E'' texts with backslashes) and
// MySQL's (# comments, "--" only before a blank, backslashes in texts, and
// code inside /*! */, which is refused). The check passes only when every
// reading finds a reading statement, so no reading a database could take
// differently lets a change through. False when a quote or comment does not
// end.
enum class Dialect { Common, Postgres, MySql };

bool Tokenize(const std::string& sql, Dialect dialect, std::vector<Token>* tokens) {
  const bool postgres = dialect == Dialect::Postgres, mysql = dialect == Dialect::MySql;
  const auto isWordByte = [](unsigned char c) {
    return c >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  tokens->clear();
  size_t i = 0;
  const size_t n = sql.size();
  while (i < n) {
    const char c = sql[i];
    if (isBlank(c)) {
      ++i;
    } else if ((c == '-' && i + 1 < n && sql[i + 1] == '-' && (!mysql || i + 2 >= n || isBlank(sql[i + 2]))) ||
               (mysql && c == '#')) {
      i = std::min(sql.find('\n', i), n);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      if (mysql && i + 2 < n && sql[i + 2] == '!') return false;
      int depth = 1;
      i += 2;
      while (depth > 0) {
        if (i + 1 >= n) return false;
        if (sql[i] == '*' && sql[i + 1] == '/') {
          --depth;
          i += 2;
        } else if (postgres && sql[i] == '/' && sql[i + 1] == '*') {
          ++depth;
          i += 2;
        } else {
          ++i;
        }
      }
    } else if (c == '\'' || c == '"' || c == '`' || (c == '[' && dialect == Dialect::Common) ||
               (postgres && (c == 'E' || c == 'e') && i + 1 < n && sql[i + 1] == '\'' &&
                (i == 0 || !isWordByte(static_cast<unsigned char>(sql[i - 1]))))) {
      const bool eText = c == 'E' || c == 'e';
      const bool escapes = eText || (mysql && (c == '\'' || c == '"'));
      if (eText) ++i;
      const char open = sql[i];
      const char close = open == '[' ? ']' : open;
      std::string text;
      for (++i;; ++i) {
        if (i >= n) return false;
        if (escapes && sql[i] == '\\' && i + 1 < n) {
          text += sql[++i];
        } else if (sql[i] == close) {
          if (close != ']' && i + 1 < n && sql[i + 1] == close) {
            text += sql[++i];
          } else {
            break;
          }
        } else {
          text += sql[i];
        }
      }
      ++i;
      tokens->push_back({open == '\'' ? Token::Text : Token::Name, text});
    } else if (postgres && c == '$' && (i == 0 || !isWordByte(static_cast<unsigned char>(sql[i - 1])))) {
      // $tag$ ... $tag$ (a $ with digits is a parameter, read as a word)
      size_t tagEnd = i + 1;
      while (tagEnd < n && isWordByte(static_cast<unsigned char>(sql[tagEnd])) && sql[tagEnd] != '$') ++tagEnd;
      if (tagEnd < n && sql[tagEnd] == '$' && !(tagEnd > i + 1 && sql[i + 1] >= '0' && sql[i + 1] <= '9')) {
        const std::string tag = sql.substr(i, tagEnd + 1 - i);
        const size_t closing = sql.find(tag, tagEnd + 1);
        if (closing == std::string::npos) return false;
        tokens->push_back({Token::Text, sql.substr(tagEnd + 1, closing - tagEnd - 1)});
        i = closing + tag.size();
      } else {
        size_t end = i + 1;
        while (end < n && isWordByte(static_cast<unsigned char>(sql[end]))) ++end;
        tokens->push_back({Token::Word, sql.substr(i, end - i)});
        i = end;
      }
    } else if (isWordByte(static_cast<unsigned char>(c))) {
      size_t end = i;
      while (end < n && isWordByte(static_cast<unsigned char>(sql[end]))) ++end;
      std::string word = sql.substr(i, end - i);
      for (char& ch : word)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      tokens->push_back({Token::Word, word});
      i = end;
    } else {
      tokens->push_back({Token::Sign, std::string(1, c)});
      ++i;
    }
  }
  return true;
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

// True when the text is one statement that only reads, by its form, in
// every reading of its quotes and comments: no second statement after a
// ";", no INTO (a SELECT that makes a table), no common table that changes
// data.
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

// Functions that no query of the list may call, by what they do beyond
// reading: load code or write files, change data (sequences, large
// objects), reach other servers or signal the server. Those of the
// installed drivers' databases: SQLite with the SQLite driver's own
// functions, and PostgreSQL with its usual extensions.
enum class Reach { LoadsCodeOrWritesFiles, ChangesData, OtherServers, SignalsServer };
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
};

std::vector<std::string> RefusedFunctionNames() {
  std::vector<std::string> names;
  for (const RefusedFunctionEntry& entry : kRefusedFunctions) names.push_back(entry.name);
  return names;
}

const RefusedFunctionEntry* FindRefused(std::string_view called) {
  for (const RefusedFunctionEntry& entry : kRefusedFunctions)
    if (platform::MatchesFunctionName(entry.name, called)) return &entry;
  return nullptr;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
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
        return LowerAscii(tokens[i].text);
  }
  return {};
}

// The source is read inside a transaction that the database keeps from
// writing where it can, and that is always rolled back, on every path,
// once the rows are read: whatever its statement does to the data is
// undone. A driver without transactions cannot promise that.
class ReadOnlyTransaction {
 public:
  explicit ReadOnlyTransaction(platform::DatabaseConnection& connection)
      : connection_(connection),
        begun_(connection.SupportsTransactions() && connection.BeginReadOnlyTransaction()) {}
  ~ReadOnlyTransaction() { connection_.RollbackTransaction(); }
  ReadOnlyTransaction(const ReadOnlyTransaction&) = delete;
  ReadOnlyTransaction& operator=(const ReadOnlyTransaction&) = delete;
  bool Begun() const { return begun_; }

 private:
  platform::DatabaseConnection& connection_;
  bool begun_;
};

// What the check of a query on the source finds.
enum class QueryCheck { YieldsRows, NoRows, Fails, Writes, CallsRefused };

// A query checked inside the caller's read-only transaction, and the
// statement prepared for the check, which is the one to run.
struct CheckedQuery {
  QueryCheck check = QueryCheck::Fails;
  std::string refused;  // the function called, for CallsRefused
  std::unique_ptr<platform::Recordset> statement;
};

// Checks the query without running it: one statement that only reads,
// calls no refused function, and returns rows. It is prepared once; SQLite
// refuses the functions while it compiles it, views included.
CheckedQuery CheckQuery(platform::DatabaseConnection& connection, const std::string& query) {
  CheckedQuery checked;
  if (!IsReadingStatement(query)) {
    checked.check = QueryCheck::Writes;
    return checked;
  }
  checked.refused = RefusedFunctionInText(query);
  // An SQLite that does not take the refusals cannot be read safely: what
  // cannot be told is not run.
  if (checked.refused.empty() && platform::EqualsIgnoreAsciiCase(connection.DatabaseProductName(), "SQLite") &&
      !connection.DatabaseRefusesFunctions())
    checked.refused = "?";
  if (!checked.refused.empty()) {
    checked.check = QueryCheck::CallsRefused;
    return checked;
  }
  checked.statement = connection.PrepareQuery(query);
  const int columns = checked.statement ? checked.statement->ResultColumns() : -1;
  if (!connection.RefusedFunction().empty()) {
    checked.refused = connection.RefusedFunction();
    checked.check = QueryCheck::CallsRefused;
  } else {
    checked.check = columns < 0 ? QueryCheck::Fails : columns == 0 ? QueryCheck::NoRows : QueryCheck::YieldsRows;
  }
  if (checked.check != QueryCheck::YieldsRows) checked.statement.reset();
  return checked;
}

// The message that refuses a query that calls a refused function.
std::string RefusedCallMessage(const std::string& called) {
  const RefusedFunctionEntry* entry = FindRefused(called);
  std::string text;
  switch (entry ? entry->reach : Reach::LoadsCodeOrWritesFiles) {
    case Reach::LoadsCodeOrWritesFiles:
      text = TranslateText("ParamWinInfo10", Gbk("查询语句调用了会载入程序或写入文件的函数，不能使用："));
      break;
    case Reach::ChangesData:
      text = TranslateText("ParamWinInfo11", Gbk("查询语句调用了会改动数据库的函数，不能使用："));
      break;
    case Reach::OtherServers:
      text = TranslateText("ParamWinInfo12", Gbk("查询语句调用了会连接其他数据库服务器的函数，不能使用："));
      break;
    case Reach::SignalsServer:
      text = TranslateText("ParamWinInfo13", Gbk("查询语句调用了会向数据库服务器发出指令的函数，不能使用："));
      break;
  }
  return text + "[" + called + "]";
}

// The message that refuses a query, "" for one that may fill the list.
std::string RefusalOf(const CheckedQuery& checked) {
  switch (checked.check) {
    case QueryCheck::YieldsRows:
      return {};
    case QueryCheck::NoRows:
      return TranslateText("ParamWinInfo6", Gbk("只有返回数据行的语句才能作为列表的查询语句！"));
    case QueryCheck::Fails:
      return TranslateText("ParamWinInfo4", Gbk("数据表查询失败，请检查查询语句！"));
    case QueryCheck::Writes:
      return TranslateText("ParamWinInfo9",
                           Gbk("查询语句只能读取数据：只接受一条 select、values 或 with … select 语句！"));
    case QueryCheck::CallsRefused:
      return RefusedCallMessage(checked.refused);
  }
  return {};
}

std::string NoTransactionsMessage() {
  return TranslateText("ParamWinInfo7", Gbk("此数据源不支持事务，无法保证查询不改动数据，不能使用！"));
}

QString OneLine(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  text.replace(QChar::LineSeparator, QLatin1Char(' '));
  return text;
}

std::string ReadSource(const char* key, const std::string& defaultValue) {
  return platform::ReadSetting(core::SettingsPath(), kSourceSection, key, defaultValue);
}

}  // namespace

WrappingLineEdit::WrappingLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setTabChangesFocus(true);
}

std::string WrappingLineEdit::Text() const { return FromQString(OneLine(toPlainText())); }

void WrappingLineEdit::SetText(const std::string& text) { setPlainText(OneLine(ToQString(text))); }

void WrappingLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();  // the window's buttons may take it; the text stays one line
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void WrappingLineEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  selectAll();
}

void WrappingLineEdit::insertFromMimeData(const QMimeData* source) {
  if (source && source->hasText()) insertPlainText(OneLine(source->text()));
}

ParameterWindow::ParameterWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ParameterWindow"));
  setModal(true);
  setFixedSize(380, 283);
  setWindowTitle(ToQString(Gbk("参数设置")));
  auto* frame = new QGroupBox(this);
  frame->setGeometry(18, 15, 338, 176);
  connectionGroup_ = new QGroupBox(ToQString(Gbk("数据库连接文本（支持任意数据库ODBC连接）")), frame);
  connectionGroup_->setGeometry(8, 9, 322, 76);
  connectionEdit_ = new WrappingLineEdit(connectionGroup_);
  connectionEdit_->setGeometry(9, 16, 303, 50);
  connectionEdit_->setToolTip(QString::fromLatin1(kConnectionHint));
  queryGroup_ = new QGroupBox(ToQString(Gbk("数据表查询语句（支持任意数据表查询语句）")), frame);
  queryGroup_->setGeometry(8, 91, 322, 76);
  queryEdit_ = new WrappingLineEdit(queryGroup_);
  queryEdit_->setGeometry(9, 16, 303, 50);
  AddSeparator(this, {1, 202, 372, 1});
  infoLabel_ = new QLabel(ToQString(Gbk("数据连接信息")), this);
  infoLabel_->setGeometry(16, 212, 126, 24);
  okButton_ = new QPushButton(ToQString(Gbk("确定(&O)")), this);
  okButton_->setGeometry(172, 212, 86, 24);
  returnButton_ = new QPushButton(ToQString(Gbk("返回(&R)")), this);
  returnButton_->setGeometry(270, 212, 86, 24);
  connect(okButton_, &QPushButton::clicked, this, [this] { SaveExternalSource(); });
  connect(returnButton_, &QPushButton::clicked, this, &QDialog::reject);
  OnParameterWindowCreated();
}

void ParameterWindow::OnParameterWindowCreated() {
  connectionEdit_->SetText(ReadSource(kSourceConnectionKey, kConnectionTemplate));
  queryEdit_->SetText(ReadSource(kSourceQueryKey, kQueryTemplate));
  auto translate = [](const char* key, const QString& current) {
    return ToQString(TranslateText(key, FromQString(current)));
  };
  setWindowTitle(translate("ParamWinTitle", windowTitle()));
  okButton_->setText(translate("ParamWinButon3", okButton_->text()));
  returnButton_->setText(translate("ParamWinButon4", returnButton_->text()));
  infoLabel_->setText(translate("ParamWinLabel7", infoLabel_->text()));
  connectionGroup_->setTitle(translate("ParamWinGroup2", connectionGroup_->title()));
  queryGroup_->setTitle(translate("ParamWinGroup3", queryGroup_->title()));
}

bool ParameterWindow::SaveExternalSource() {
  const std::string connectionText = connectionEdit_->Text();
  const std::string query = queryEdit_->Text();
  auto refuse = [](const std::string& message) {
    platform::ShowMessage(message, TranslateText("ParamWinInfoa", Gbk("提示")));
    return false;
  };
  if (connectionText.empty()) return refuse(TranslateText("ParamWinInfo1", Gbk("数据库连接文本不能为空！")));
  if (query.empty()) return refuse(TranslateText("ParamWinInfo2", Gbk("数据表查询语句不能为空！")));
  // Settings.ini gives back no longer value: the stored query would run cut.
  if (connectionText.size() > platform::kMaxSettingLength || query.size() > platform::kMaxSettingLength)
    return refuse(TranslateText("ParamWinInfo8", Gbk("数据库连接文本和数据表查询语句都不能超过10240字节！")));
  testConnection_.RefuseFunctions(RefusedFunctionNames());
  if (!testConnection_.OpenConnection(ConnectionTextForDriver(connectionText)))
    return refuse(TranslateText("ParamWinInfo3", Gbk("数据库连接失败，请检查连接文本！")));
  {
    const ReadOnlyTransaction transaction(testConnection_);
    if (!transaction.Begun()) return refuse(NoTransactionsMessage());
    const std::string refusal = RefusalOf(CheckQuery(testConnection_, query));
    if (!refusal.empty()) return refuse(refusal);
  }
  // Both keys in one write; a password is never readable by other users of
  // the machine, not even for a moment.
  const std::string settings = core::SettingsPath();
  if (!platform::WriteSettings(settings, kSourceSection, {{kSourceConnectionKey, connectionText}, {kSourceQueryKey, query}},
                               HasPassword(connectionText) ? platform::FileReaders::OwnerOnly
                                                           : platform::FileReaders::AsBefore)) {
    // The file, or the folder that takes no new file: what the user must mend.
    const platform::WriteRefusal refusal = platform::LastWriteRefusal();
    if (refusal.by == platform::WriteRefusal::By::Folder)
      return refuse(TranslateText("ParamWinInfo20", Gbk("参数无法保存，设置文件所在的文件夹无法写入：")) + "\r\n" +
                    platform::Utf8ToGbk(refusal.path));
    return refuse(TranslateText("ParamWinInfo5", Gbk("参数无法保存到文件：")) + "\r\n" + platform::Utf8ToGbk(settings));
  }
  accept();
  return true;
}

bool LoadExternalPrintList(QWidget* parent, std::unique_ptr<platform::DatabaseConnection>& connection,
                           platform::ListView& printList, QWidget* rowEditorStrip) {
  std::string connectionText = ReadSource(kSourceConnectionKey, "");
  std::string query = ReadSource(kSourceQueryKey, "");
  if (platform::IsBlank(connectionText) || platform::IsBlank(query)) {
    ParameterWindow window(parent);
    window.exec();
    connectionText = ReadSource(kSourceConnectionKey, "");
    query = ReadSource(kSourceQueryKey, "");
    if (platform::IsBlank(connectionText) || platform::IsBlank(query)) return false;
  }
  const auto notice = [](const std::string& message) {
    platform::ShowMessage(message, TranslateText("MainWinInfoa", Gbk("提示")));
    return false;
  };
  // The connection held so far stays until a new one opens.
  auto opened = std::make_unique<platform::DatabaseConnection>();
  opened->RefuseFunctions(RefusedFunctionNames());
  if (!opened->OpenConnection(ConnectionTextForDriver(connectionText)))
    return notice(TranslateText("MainWinInfo10", Gbk("外部数据库连接失败，请检查数据库连接文本！")));
  connection = std::move(opened);
  const ReadOnlyTransaction transaction(*connection);
  if (!transaction.Begun()) return notice(NoTransactionsMessage());
  // A statement written into Settings.ini by hand is not run unless it
  // passes the window's check; one that fails leaves the list empty, as any
  // failing query. The statement checked is the one that runs, in the same
  // transaction: what changes in between (a view another program
  // redefines) is checked again as SQLite compiles it anew, and refused.
  CheckedQuery checked = CheckQuery(*connection, query);
  if (checked.check != QueryCheck::YieldsRows && checked.check != QueryCheck::Fails)
    return notice(RefusalOf(checked));
  if (!FillListFromPrepared(*connection, printList, std::move(checked.statement), rowEditorStrip)) {
    if (!connection->RefusedFunction().empty()) {
      checked.check = QueryCheck::CallsRefused;
      checked.refused = connection->RefusedFunction();
      notice(RefusalOf(checked));
    } else {
      ReportUnreadList(*connection);
    }
  }
  return true;
}

}  // namespace goods
