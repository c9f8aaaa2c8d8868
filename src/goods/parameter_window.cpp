// The external data source: the parameter window and filling the print list from it.
#include "goods/parameter_window.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <memory>

#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/list_fill.h"
#include "goods/query_check.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/message_pace.h"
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
// libraries that LoadExt names; and it reads rows as they are fetched with
// StepAPI=1 (else it holds the whole result, however large, before the
// first), as the PostgreSQL driver does through a cursor with
// UseDeclareFetch=1; the first of repeated attributes counts, so they go first,
// before what the user wrote. Other drivers pass over an attribute they do
// not know.
std::string ConnectionTextForDriver(const std::string& text) {
  const std::string fixed = "NoCreat=1;LoadExt=;StepAPI=1;UseDeclareFetch=1;";
  const size_t start = std::min(text.find_first_not_of(' '), text.size());
  if (text.size() - start >= 5 && platform::EqualsIgnoreAsciiCase(text.substr(start, 5), "ODBC;"))
    return fixed + text.substr(start + 5);
  return fixed + text;
}

// The limits of every load from the source.
ExternalLoadLimits loadLimits;

// Connects to the source on a thread of its own while the window's messages
// pass, for at most the load's time: a server that takes the connection and
// then keeps silent would hold the window for as long as it stays so.
bool ConnectToSource(platform::DatabaseConnection& connection, const std::string& connectionText) {
  // The PostgreSQL driver refuses a connection that has both: a
  // connect_timeout of the user's own holds instead.
  if (platform::LowerAscii(connectionText).find("connect_timeout") == std::string::npos)
    connection.SetLoginTimeout(loadLimits.time);
  const platform::WaitCursor waitCursor;
  return platform::RunLettingMessagesThrough(
      [&connection, text = ConnectionTextForDriver(connectionText)] { return connection.OpenConnection(text); });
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
enum class QueryCheck { YieldsRows, NoRows, Fails, Writes, EscapedName, CallsRefused };

// A query checked inside the caller's read-only transaction, and the
// statement prepared for the check, which is the one to run.
struct CheckedQuery {
  QueryCheck check = QueryCheck::Fails;
  std::string refused;  // the function called, for CallsRefused; the name, for EscapedName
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
  checked.refused = EscapedNameInText(query);
  if (!checked.refused.empty()) {
    checked.check = QueryCheck::EscapedName;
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
  std::string text;
  switch (ReachOf(called)) {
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
    case Reach::RunsQueryText:
      text = TranslateText("ParamWinInfo32", Gbk("查询语句调用了会执行文本中的查询语句的函数，不能使用："));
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
    case QueryCheck::EscapedName:
      return TranslateText("ParamWinInfo31", Gbk("查询语句中的名称不能用转义字符写成：")) + "[" + checked.refused + "]";
    case QueryCheck::CallsRefused:
      return RefusedCallMessage(checked.refused);
  }
  return {};
}

// The message that refuses a connection text for one of its options.
std::string RefusedOptionMessage(const std::string& option) {
  return TranslateText("ParamWinInfo30", Gbk("连接文本中的选项会执行语句或写入文件，不能使用：")) + "[" + option + "]";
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

bool Notice(const std::string& message, const char* titleKey) {
  platform::ShowMessage(message, TranslateText(titleKey, Gbk("提示")));
  return false;
}

// The window's test of a source on a connection of its own: "" when it may
// be stored, else why not. The connection ends with the test, so nothing the
// query's check left in the session (a lock, a setting) stays.
std::string TestSource(const std::string& connectionText, const std::string& query) {
  const std::string option = RefusedConnectionOption(connectionText);
  if (!option.empty()) return RefusedOptionMessage(option);
  platform::DatabaseConnection connection;
  connection.RefuseFunctions(RefusedFunctionNames());
  if (!ConnectToSource(connection, connectionText))
    return TranslateText("ParamWinInfo3", Gbk("数据库连接失败，请检查连接文本！"));
  const ReadOnlyTransaction transaction(connection);
  if (!transaction.Begun()) return NoTransactionsMessage();
  return RefusalOf(CheckQuery(connection, query));
}

// A small window that lets the user stop a load from the source. It shows
// only once a load takes a while; while it shows it is the one window that
// takes input, so nothing else starts meanwhile.
class LoadStopper {
 public:
  explicit LoadStopper(QWidget* parent) : parent_(parent), start_(std::chrono::steady_clock::now()) {}

  // Lets the window's messages through.
  void Pump() {
    if (!window_ && std::chrono::steady_clock::now() - start_ >= kShowAfter) Show();
    if (window_)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    else
      platform::ProcessPendingMessages();
  }
  const std::atomic<bool>& Stopped() const { return stopped_; }

 private:
  static constexpr auto kShowAfter = std::chrono::milliseconds(500);

  void Show() {
    window_ = std::make_unique<QDialog>(parent_);
    window_->setObjectName(QStringLiteral("ExternalLoadWindow"));
    window_->setWindowModality(Qt::ApplicationModal);
    window_->setWindowTitle(ToQString(TranslateText("MainWinInfo160", Gbk("读取外部数据"))));
    window_->setFixedSize(300, 100);
    auto* label = new QLabel(ToQString(TranslateText("MainWinInfo161", Gbk("正在读取外部数据……"))), window_.get());
    label->setGeometry(16, 14, 268, 24);
    auto* stop = new QPushButton(ToQString(TranslateText("MainWinInfo162", Gbk("停止(&S)"))), window_.get());
    stop->setObjectName(QStringLiteral("StopButton"));
    stop->setGeometry(107, 56, 86, 26);
    QObject::connect(stop, &QPushButton::clicked, [this] { stopped_ = true; });
    // Closing it, or Esc, stops the load too.
    QObject::connect(window_.get(), &QDialog::rejected, [this] { stopped_ = true; });
    window_->show();
  }

  QWidget* parent_;
  const std::chrono::steady_clock::time_point start_;
  std::unique_ptr<QDialog> window_;
  std::atomic<bool> stopped_ = false;
};

// Why a load that did not end was stopped; "" for one that completed or failed.
std::string StoppedLoadMessage(FillEnd end) {
  switch (end) {
    case FillEnd::TimedOut:
      return TranslateText("MainWinInfo163", Gbk("外部数据的查询超过了时间限制（")) +
             std::to_string(loadLimits.time.count()) +
             TranslateText("MainWinInfo164", Gbk("秒），已停止，列表已清空。"));
    case FillEnd::Stopped:
      return TranslateText("MainWinInfo165", Gbk("已停止读取外部数据，列表已清空。"));
    case FillEnd::TooLarge:
      return TranslateText("MainWinInfo166", Gbk("外部数据的结果太大，列表无法显示，已停止，列表已清空。"));
    case FillEnd::Complete:
    case FillEnd::Failed:
      break;
  }
  return {};
}

// Fills the print list from the source in a read-only transaction. The
// statement checked is the one that runs, in the same transaction: what
// changes in between (a view another program redefines) is checked again as
// SQLite compiles it anew, and refused. A query the check refuses leaves the
// list empty, as one that fails does, and says why; so does a load stopped
// by its limits or by the user. False when no transaction could begin: the
// list keeps its rows.
bool FillFromSource(QWidget* parent, platform::DatabaseConnection& connection, const std::string& query,
                    platform::ListView& printList, QWidget* rowEditorStrip) {
  const ReadOnlyTransaction transaction(connection);
  if (!transaction.Begun()) return Notice(NoTransactionsMessage(), "MainWinInfoa");
  CheckedQuery checked = CheckQuery(connection, query);
  const bool refused = checked.check != QueryCheck::YieldsRows && checked.check != QueryCheck::Fails;
  LoadStopper stopper(parent);
  FillBounds bounds;
  bounds.timeLimit = loadLimits.time;
  bounds.maxRows = loadLimits.rows;
  bounds.maxBytes = loadLimits.bytes;
  bounds.stopRequested = &stopper.Stopped();
  bounds.pump = [&stopper] { stopper.Pump(); };
  const FillEnd end = FillListFromPrepared(printList, std::move(checked.statement), rowEditorStrip, bounds);
  if (end != FillEnd::Complete) {
    if (!StoppedLoadMessage(end).empty())
      Notice(StoppedLoadMessage(end), "MainWinInfoa");
    else if (refused)
      Notice(RefusalOf(checked), "MainWinInfoa");
    else if (!connection.RefusedFunction().empty())
      Notice(RefusedCallMessage(connection.RefusedFunction()), "MainWinInfoa");
    else
      ReportUnreadList(connection);
  }
  return true;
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
  auto refuse = [](const std::string& message) { return Notice(message, "ParamWinInfoa"); };
  if (connectionText.empty()) return refuse(TranslateText("ParamWinInfo1", Gbk("数据库连接文本不能为空！")));
  if (query.empty()) return refuse(TranslateText("ParamWinInfo2", Gbk("数据表查询语句不能为空！")));
  // Settings.ini gives back no longer value: the stored query would run cut.
  if (connectionText.size() > platform::kMaxSettingLength || query.size() > platform::kMaxSettingLength)
    return refuse(TranslateText("ParamWinInfo8", Gbk("数据库连接文本和数据表查询语句都不能超过10240字节！")));
  const std::string refusal = TestSource(connectionText, query);
  if (!refusal.empty()) return refuse(refusal);
  // Both keys in one write; a password is never readable by other users of
  // the machine, not even for a moment.
  const std::string settings = core::SettingsPath();
  if (!platform::WriteSettings(settings, kSourceSection, {{kSourceConnectionKey, connectionText}, {kSourceQueryKey, query}},
                               ConnectionTextHasPassword(connectionText) ? platform::FileReaders::OwnerOnly
                                                                         : platform::FileReaders::AsBefore)) {
    // The file, or the folder that takes no new file: what the user must mend.
    const platform::WriteRefusal refusal = platform::LastWriteRefusal();
    if (refusal.diskFull)
      return refuse(TranslateText("ParamWinInfo33", Gbk("参数无法保存，磁盘已满：")) + "\r\n" +
                    platform::Utf8ToGbk(refusal.path));
    if (refusal.by == platform::WriteRefusal::By::Folder)
      return refuse(TranslateText("ParamWinInfo20", Gbk("参数无法保存，设置文件所在的文件夹无法写入：")) + "\r\n" +
                    platform::Utf8ToGbk(refusal.path));
    return refuse(TranslateText("ParamWinInfo5", Gbk("参数无法保存到文件：")) + "\r\n" + platform::Utf8ToGbk(settings));
  }
  accept();
  return true;
}

ExternalLoadLimits SetExternalLoadLimits(const ExternalLoadLimits& limits) {
  const ExternalLoadLimits before = loadLimits;
  loadLimits = limits;
  return before;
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
  const std::string option = RefusedConnectionOption(connectionText);
  if (!option.empty()) return Notice(RefusedOptionMessage(option), "MainWinInfoa");
  // One that cannot be opened is reported, and the list keeps its rows.
  auto opened = std::make_unique<platform::DatabaseConnection>();
  opened->RefuseFunctions(RefusedFunctionNames());
  if (!ConnectToSource(*opened, connectionText))
    return Notice(TranslateText("MainWinInfo10", Gbk("外部数据库连接失败，请检查数据库连接文本！")), "MainWinInfoa");
  connection = std::move(opened);
  // A statement written into Settings.ini by hand is not run unless it
  // passes the window's check.
  const bool filled = FillFromSource(parent, *connection, query, printList, rowEditorStrip);
  // Whatever the query did to the session (a lock, a setting) ends with it.
  connection->Close();
  return filled;
}

}  // namespace goods
