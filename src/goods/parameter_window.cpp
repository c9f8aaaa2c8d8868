// The external data source: the parameter window and filling the print list from it.
#include "goods/parameter_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>

#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/goods_database.h"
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
// to be made for it: the SQLite driver makes a missing database file unless
// told NoCreat=1, and the first of repeated attributes counts, so it goes
// first, before what the user wrote. Other drivers pass over an attribute
// they do not know.
std::string ConnectionTextForDriver(const std::string& text) {
  const size_t start = std::min(text.find_first_not_of(' '), text.size());
  if (text.size() - start >= 5 && platform::EqualsIgnoreAsciiCase(text.substr(start, 5), "ODBC;"))
    return "NoCreat=1;" + text.substr(start + 5);
  return "NoCreat=1;" + text;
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

// True when the text holds one statement: nothing but blanks and ";" after
// the first ";" that stands outside quotes, brackets and comments.
bool IsOneStatement(const std::string& sql) {
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '[') {
      quote = ']';
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      i = std::min(sql.find('\n', i), sql.size());
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const size_t close = sql.find("*/", i + 2);
      i = close == std::string::npos ? sql.size() : close + 1;
    } else if (c == ';') {
      return sql.find_first_not_of(" \t\r\n;", i) == std::string::npos;
    }
  }
  return true;
}

// The source is read inside a transaction that is always rolled back, on
// every path, once the rows are read: whatever its statement does to the
// data is undone. A driver without transactions cannot promise that.
class UndoneTransaction {
 public:
  explicit UndoneTransaction(platform::DatabaseConnection& connection)
      : connection_(connection), begun_(connection.SupportsTransactions() && connection.BeginTransaction()) {}
  ~UndoneTransaction() { connection_.RollbackTransaction(); }
  UndoneTransaction(const UndoneTransaction&) = delete;
  UndoneTransaction& operator=(const UndoneTransaction&) = delete;
  bool Begun() const { return begun_; }

 private:
  platform::DatabaseConnection& connection_;
  bool begun_;
};

// What the check of a query on the source finds.
enum class QueryCheck { YieldsRows, NoRows, Fails };

// Checks the query without running it (prepared only, inside the caller's
// undone transaction): one statement that returns rows.
QueryCheck CheckQuery(platform::DatabaseConnection& connection, const std::string& query) {
  if (!IsOneStatement(query)) return QueryCheck::NoRows;
  const int columns = connection.ResultColumnCount(query);
  return columns > 0 ? QueryCheck::YieldsRows : columns == 0 ? QueryCheck::NoRows : QueryCheck::Fails;
}

std::string OnlyRowsMessage() {
  return TranslateText("ParamWinInfo6", Gbk("只有返回数据行的语句才能作为列表的查询语句！"));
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
  if (!testConnection_.OpenConnection(ConnectionTextForDriver(connectionText)))
    return refuse(TranslateText("ParamWinInfo3", Gbk("数据库连接失败，请检查连接文本！")));
  {
    const UndoneTransaction transaction(testConnection_);
    if (!transaction.Begun()) return refuse(NoTransactionsMessage());
    switch (CheckQuery(testConnection_, query)) {
      case QueryCheck::YieldsRows:
        break;
      case QueryCheck::NoRows:
        return refuse(OnlyRowsMessage());
      case QueryCheck::Fails:
        return refuse(TranslateText("ParamWinInfo4", Gbk("数据表查询失败，请检查查询语句！")));
    }
  }
  // Both keys in one write; a password is never readable by other users of
  // the machine, not even for a moment.
  const std::string settings = core::SettingsPath();
  if (!platform::WriteSettings(settings, kSourceSection, {{kSourceConnectionKey, connectionText}, {kSourceQueryKey, query}},
                               HasPassword(connectionText) ? platform::FileReaders::OwnerOnly
                                                           : platform::FileReaders::AsBefore))
    return refuse(TranslateText("ParamWinInfo5", Gbk("参数无法保存到文件：")) + "\r\n" + platform::Utf8ToGbk(settings));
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
  if (!opened->OpenConnection(ConnectionTextForDriver(connectionText)))
    return notice(TranslateText("MainWinInfo10", Gbk("外部数据库连接失败，请检查数据库连接文本！")));
  connection = std::move(opened);
  const UndoneTransaction transaction(*connection);
  if (!transaction.Begun()) return notice(NoTransactionsMessage());
  // A statement written into Settings.ini by hand is not run when it yields
  // no rows; one that fails leaves the list empty, as any failing query.
  if (CheckQuery(*connection, query) == QueryCheck::NoRows) return notice(OnlyRowsMessage());
  FillListFromQuery(*connection, printList, query, 0, false, rowEditorStrip, true);
  return true;
}

}  // namespace goods
