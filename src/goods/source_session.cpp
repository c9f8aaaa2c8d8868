// One session on the external data source, each server step aside: the
// checks of the connection text and the account, the connect, the read-only
// transaction, the query's check and the end.
#include "goods/source_session.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <thread>

#include "core/translation.h"
#include "goods/query_check.h"
#include "goods/sql_text.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::Gbk;
using platform::ToQString;
using Clock = std::chrono::steady_clock;

namespace {

ExternalLoadLimits loadLimits;

// How long a step that was interrupted may take to end before the session
// leaves it, and how long the end of a session may take.
constexpr auto kGrace = std::chrono::seconds(5);
constexpr auto kInterruptAgain = std::chrono::seconds(1);

// Blanks and "ODBC;" before the attributes, as older settings stored them,
// mean nothing to the driver manager. The source is only read, so no file is
// to be made for it and no code loaded into the program: the SQLite driver
// makes a missing database file unless told NoCreat=1, and loads the
// libraries that LoadExt names; and it reads rows as they are fetched with
// StepAPI=1 (else it holds the whole result, however large, before the
// first), as the PostgreSQL driver does through a cursor with
// UseDeclareFetch=1. The connection text may not give these options itself
// (ProgramOptionInText). Other drivers pass over an attribute they do not
// know.
std::string ConnectionTextForDriver(const std::string& text) {
  const std::string fixed = "NoCreat=1;LoadExt=;StepAPI=1;UseDeclareFetch=1;";
  const size_t start = std::min(text.find_first_not_of(' '), text.size());
  if (text.size() - start >= 5 && platform::EqualsIgnoreAsciiCase(text.substr(start, 5), "ODBC;"))
    return fixed + text.substr(start + 5);
  return fixed + text;
}

// Asks PostgreSQL what the session's account may do beyond reading: a
// superuser, the replication attribute, and the roles that reach server
// files, programs and other sessions; and the roles it is a member of,
// through any chain of grants and whether it inherits their rights or not
// (a member may take a role in the query), that are superusers, have the
// replication attribute or are one of those roles. The roles are named as
// the server knows them; an older server without one of them is asked
// about the others.
constexpr const char* kAccountQuery =
    "select r.rolsuper, r.rolreplication, "
    "(select string_agg(g.rolname, ',' order by g.rolname) from pg_catalog.pg_roles g "
    "where g.rolname in ('pg_read_server_files', 'pg_write_server_files', 'pg_execute_server_program', "
    "'pg_signal_backend') and pg_catalog.pg_has_role(r.oid, g.oid, 'MEMBER')), "
    "(select string_agg(g.rolname, ',' order by g.rolname) from pg_catalog.pg_roles g "
    "where g.rolsuper and g.oid <> r.oid and pg_catalog.pg_has_role(r.oid, g.oid, 'MEMBER')), "
    "(select string_agg(g.rolname, ',' order by g.rolname) from pg_catalog.pg_roles g "
    "where g.rolreplication and not g.rolsuper and g.oid <> r.oid and "
    "pg_catalog.pg_has_role(r.oid, g.oid, 'MEMBER')) "
    "from pg_catalog.pg_roles r where r.rolname = session_user";

bool IsTrue(const std::string& field) { return field == "1" || field == "t"; }

// The cursor the query is read through on PostgreSQL.
constexpr const char* kCursor = "stelvane_rows";

// What each of those lets the account do, for the message.
std::string AccountPowers(const platform::Recordset& records) {
  std::vector<std::string> powers;
  const std::string superuser = TranslateText("ParamWinInfo35", Gbk("超级用户：可以改动整个服务器"));
  const std::string replication = TranslateText("ParamWinInfo36", Gbk("复制权限：可以建立和删除复制槽"));
  // A superuser may do everything; it is a member of every role too.
  if (IsTrue(records.Field(0))) return superuser;
  if (IsTrue(records.Field(1))) powers.push_back(replication);
  // A role reached through others is named with what it may do.
  const auto reached = [&powers](const std::string& names, const std::string& power) {
    for (size_t start = 0; start < names.size();) {
      const size_t comma = std::min(names.find(',', start), names.size());
      powers.push_back(platform::ShownCellText(names.substr(start, comma - start)) + ": " + power);
      start = comma + 1;
    }
  };
  reached(records.Field(3), superuser);
  reached(records.Field(4), replication);
  const std::string roles = "," + records.Field(2) + ",";
  const std::pair<const char*, std::pair<const char*, const char*>> named[] = {
      {"pg_read_server_files", {"ParamWinInfo37", "可以读取服务器上的文件"}},
      {"pg_write_server_files", {"ParamWinInfo38", "可以写入服务器上的文件"}},
      {"pg_execute_server_program", {"ParamWinInfo39", "可以在服务器上运行程序"}},
      {"pg_signal_backend", {"ParamWinInfo40", "可以中止其他会话"}},
  };
  for (const auto& [role, text] : named)
    if (roles.find("," + std::string(role) + ",") != std::string::npos)
      powers.push_back(std::string(role) + ": " + TranslateText(text.first, Gbk(text.second)));
  std::string joined;
  for (const std::string& power : powers) joined += (joined.empty() ? "" : "; ") + power;
  return joined;
}

// Asks the server to cancel what the session's process runs, through a
// connection of its own: the driver's own cancel does not reach a
// statement that is being described, nor one whose rows are being read.
// The same account may cancel its own sessions. It runs on its own and
// gives up after a few seconds; cancels counts those still running, so the
// session can wait for their connections to end before a message shows.
void CancelOnServer(const std::string& connectionText, int64_t pid, const std::shared_ptr<Cancels>& cancels) {
  {
    const std::lock_guard<std::mutex> lock(cancels->mutex);
    ++cancels->running;
  }
  std::thread([connectionText, pid, cancels] {
    {
      platform::DatabaseConnection canceller;
      canceller.SetLoginTimeout(kGrace);
      if (canceller.OpenConnection(connectionText))
        canceller.RunQuery("select pg_catalog.pg_cancel_backend(" + std::to_string(pid) + ")");
    }
    const std::lock_guard<std::mutex> lock(cancels->mutex);
    --cancels->running;
  }).detach();
}

}  // namespace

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
    case Reach::ChangesServer:
      text = TranslateText("ParamWinInfo43", Gbk("查询语句调用了会改动数据库服务器的函数，不能使用："));
      break;
    case Reach::ReadsServerFiles:
      text = TranslateText("ParamWinInfo44", Gbk("查询语句调用了会读取服务器上的文件的函数，不能使用："));
      break;
    case Reach::ChangesAccount:
      text = TranslateText("ParamWinInfo47", Gbk("查询语句调用了会改变会话所用账号的函数，不能使用："));
      break;
  }
  return text + "[" + called + "]";
}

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
    case QueryCheck::AccountMayChange:
      return TranslateText("ParamWinInfo34", Gbk("外部数据源需要一个只能读取数据的账号，此账号可以做的更多：")) + "[" +
             checked.refused + "]";
    case QueryCheck::NoTransactions:
      return TranslateText("ParamWinInfo7", Gbk("此数据源不支持事务，无法保证查询不改动数据，不能使用！"));
    case QueryCheck::Ended:
      return {};
  }
  return {};
}

const ExternalLoadLimits& LoadLimits() { return loadLimits; }

std::string ReadSource(const char* key, const std::string& defaultValue) {
  return platform::ReadSetting(core::SettingsPath(), kSourceSection, key, defaultValue);
}

bool Notice(const std::string& message, const char* titleKey) {
  platform::ShowMessage(message, TranslateText(titleKey, Gbk("提示")));
  return false;
}

ExternalLoadLimits SetExternalLoadLimits(const ExternalLoadLimits& limits) {
  const ExternalLoadLimits before = loadLimits;
  loadLimits = limits;
  return before;
}

void LoadStopper::Pump() {
  if (!window_ && Clock::now() - start_ >= std::chrono::milliseconds(500)) Show();
  if (window_)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  else
    platform::ProcessPendingMessages();
}

void LoadStopper::Show() {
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

SourceSession::SourceSession(QWidget* parent, std::chrono::milliseconds limit)
    : stopper_(parent), deadline_(Clock::now() + limit) {}

SourceSession::~SourceSession() { End(); }

bool SourceSession::LookForEnd() {
  if (ended_ != FillEnd::Complete) return false;
  if (stopper_.Stopped())
    ended_ = FillEnd::Stopped;
  else if (Clock::now() >= deadline_)
    ended_ = FillEnd::TimedOut;
  return ended_ != FillEnd::Complete;
}

bool SourceSession::RunAside(std::function<void()> step, const std::function<void()>& interrupt,
                             std::optional<Clock::duration> atMost) {
  // Running, done, or left behind: whichever of the step's end and the
  // session's leaving comes first decides who ends the connection.
  enum : int { kRunning, kDone, kLeft };
  auto state = std::make_shared<std::atomic<int>>(kRunning);
  // The step holds what it uses (the connection by its shared pointer); one
  // that is left behind ends the session's connection once it returns, as
  // the session no longer can.
  std::thread([step = std::move(step), state, connection = connection_]() mutable {
    step();
    int running = kRunning;
    if (!state->compare_exchange_strong(running, kDone) && connection) connection->Close();
    step = nullptr;
  }).detach();
  std::optional<Clock::time_point> leaveAt, interruptAgainAt;
  if (atMost) leaveAt = Clock::now() + *atMost;
  while (*state == kRunning) {
    stopper_.Pump();
    if (LookForEnd() && !leaveAt) {
      if (interrupt) interrupt();
      interruptAgainAt = Clock::now() + kInterruptAgain;
      leaveAt = Clock::now() + (interrupt ? std::chrono::duration_cast<Clock::duration>(kGrace) : Clock::duration{});
    }
    // A cancel that came between two of the step's statements meets none:
    // it is sent again while the step runs.
    if (interrupt && interruptAgainAt && Clock::now() >= *interruptAgainAt) {
      interrupt();
      interruptAgainAt = Clock::now() + kInterruptAgain;
    }
    int running = kRunning;
    if (leaveAt && Clock::now() >= *leaveAt && state->compare_exchange_strong(running, kLeft)) {
      connection_.reset();
      kept_.reset();
      return false;
    }
    if (*state == kRunning) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  LookForEnd();
  return true;
}

SourceSession::Opened SourceSession::Open(const std::string& connectionText) {
  std::string refused = RefusedConnectionOption(connectionText);
  if (!refused.empty()) {
    message_ = TranslateText("ParamWinInfo30", Gbk("连接文本中的选项会执行语句或写入文件，不能使用：")) + "[" + refused + "]";
    return Opened::Refused;
  }
  refused = LibraryNamedInText(connectionText, platform::RegisteredDrivers());
  if (!refused.empty()) {
    message_ = TranslateText("ParamWinInfo41", Gbk("连接文本只能用已安装的ODBC驱动程序的名称，不能用文件或程序库：")) +
               "[" + platform::ShownCellText(refused) + "]";
    return Opened::Refused;
  }
  refused = ProgramOptionInText(connectionText);
  if (!refused.empty()) {
    message_ = TranslateText("ParamWinInfo42", Gbk("连接文本中的这个选项由程序自己设定，不能更改：")) + "[" + refused + "]";
    return Opened::Refused;
  }
  connectionText_ = ConnectionTextForDriver(connectionText);
  auto connection = std::make_shared<platform::DatabaseConnection>();
  connection->RefuseFunctions(RefusedFunctionNames());
  // The server that takes the connection and then keeps silent is waited
  // for at most the time left.
  const auto left = std::chrono::ceil<std::chrono::seconds>(deadline_ - Clock::now());
  connection->SetLoginTimeout(std::max(left, std::chrono::seconds(1)));
  auto opened = std::make_shared<bool>(false);
  const platform::WaitCursor waitCursor;
  if (!RunAside([connection, opened, text = connectionText_] { *opened = connection->OpenConnection(text); }, {}))
    return Opened::Ended;
  if (!*opened) return Opened::Failed;
  connection_ = kept_ = connection;
  if (ended_ != FillEnd::Complete) return Opened::Ended;
  return Opened::Yes;
}

CheckedQuery SourceSession::Check(const std::string& query) {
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
  if (!checked.refused.empty()) {
    checked.check = QueryCheck::CallsRefused;
    return checked;
  }
  if (!connection_) {
    checked.check = QueryCheck::Ended;
    return checked;
  }
  // The account, then the transaction that the database keeps from
  // writing where it can, and that is always rolled back: whatever the
  // statement does to the data is undone. A driver without transactions
  // cannot promise that.
  struct Begun {
    QueryCheck check = QueryCheck::YieldsRows;
    std::string powers;
    int64_t pid = 0;
    bool sqlite = false;
    bool postgres = false;
    std::atomic<bool> interrupted = false;
  };
  auto begun = std::make_shared<Begun>();
  // The session's process first, by a question that waits on nothing: with
  // it every later step can be cancelled from another connection.
  const std::shared_ptr<platform::DatabaseConnection> connection = connection_;
  if (!RunAside(
          [connection, begun] {
            const std::string product = connection->DatabaseProductName();
            begun->sqlite = platform::EqualsIgnoreAsciiCase(product, "SQLite");
            begun->postgres = platform::EqualsIgnoreAsciiCase(product, "PostgreSQL");
            if (!begun->postgres) return;
            const std::unique_ptr<platform::Recordset> process = connection->RunQuery("select pg_catalog.pg_backend_pid()");
            begun->pid = process && !process->IsEnd() ? WholeNumber(process->Field(0)).value_or(0) : 0;
          },
          [connection] { connection->Interrupt(); }) ||
      ended_ != FillEnd::Complete) {
    checked.check = QueryCheck::Ended;
    return checked;
  }
  backendPid_ = begun->pid;
  if (begun->postgres && backendPid_ <= 0) {
    checked.check = QueryCheck::Fails;
    return checked;
  }
  const auto interrupt = [connection, begun, pid = backendPid_, text = connectionText_, cancels = cancels_] {
    begun->interrupted = true;
    if (pid > 0)
      CancelOnServer(text, pid, cancels);
    else
      connection->Interrupt();
  };
  const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()) +
                       std::chrono::seconds(1);
  const bool ran = RunAside(
      [connection, begun, timeout] {
        if (begun->postgres) {
          const std::unique_ptr<platform::Recordset> account = connection->RunQuery(kAccountQuery);
          if (!account || account->IsEnd() || begun->interrupted) {
            begun->check = QueryCheck::Fails;
            return;
          }
          begun->powers = AccountPowers(*account);
          if (!begun->powers.empty()) {
            begun->check = QueryCheck::AccountMayChange;
            return;
          }
        }
        if (begun->interrupted || !connection->SupportsTransactions() || !connection->BeginReadOnlyTransaction()) {
          begun->check = QueryCheck::NoTransactions;
          return;
        }
        // The server ends what waits beyond the load's time itself, should
        // no cancel reach it.
        if (begun->postgres)
          connection->ExecuteStatement("set local statement_timeout = " + std::to_string(timeout.count()));
      },
      interrupt);
  if (!ran || ended_ != FillEnd::Complete) {
    checked.check = QueryCheck::Ended;
    return checked;
  }
  if (begun->check != QueryCheck::YieldsRows) {
    checked.check = begun->check;
    checked.refused = begun->powers;
    return checked;
  }
  // An SQLite that does not take the refusals cannot be read safely: what
  // cannot be told is not run.
  if (begun->sqlite && !connection_->DatabaseRefusesFunctions()) {
    checked.check = QueryCheck::CallsRefused;
    checked.refused = "?";
    return checked;
  }
  // Prepared once; SQLite refuses the functions while it compiles it, views
  // included.
  struct Prepared {
    std::unique_ptr<platform::Recordset> statement;
    int columns = -1;
  };
  auto prepared = std::make_shared<Prepared>();
  if (!RunAside(
          [connection, prepared, query, postgres = begun->postgres] {
            if (postgres) {
              // A cursor of the program's own, whatever the query's text
              // begins with (psqlODBC declares one only for a text that
              // begins with select or with, and else holds the whole
              // result), read in batches of the driver's usual size. Only
              // a query that reads can be declared so.
              if (!connection->ExecuteStatement(std::string("declare ") + kCursor + " no scroll cursor for " + query))
                return;
              prepared->statement = connection->PrepareQuery(std::string("fetch forward 100 from ") + kCursor);
              if (!prepared->statement) return;
              prepared->statement->RunAgainAtEnd();
              prepared->columns = 1;
              return;
            }
            prepared->statement = connection->PrepareQuery(query);
            prepared->columns = prepared->statement ? prepared->statement->ResultColumns() : -1;
          },
          interrupt) ||
      ended_ != FillEnd::Complete) {
    if (connection_) statement_ = std::move(prepared->statement);
    checked.check = QueryCheck::Ended;
    return checked;
  }
  if (!connection_->RefusedFunction().empty()) {
    checked.refused = connection_->RefusedFunction();
    checked.check = QueryCheck::CallsRefused;
  } else {
    checked.check = prepared->columns < 0    ? QueryCheck::Fails
                    : prepared->columns == 0 ? QueryCheck::NoRows
                                             : QueryCheck::YieldsRows;
  }
  statement_ = std::move(prepared->statement);
  if (checked.check == QueryCheck::YieldsRows) checked.statement = statement_.get();
  return checked;
}

void SourceSession::End() {
  if (connection_) {
    // The statement's cursor closes with the connection, on the same thread.
    std::shared_ptr<platform::Recordset> statement = std::move(statement_);
    RunAside(
        [connection = std::move(connection_), statement]() mutable {
          connection->Close();
          statement.reset();
        },
        {}, kGrace);
  }
  // The connections that cancel end too: none of the session's is left on
  // the server while the message shows.
  const Clock::time_point giveUp = Clock::now() + kGrace;
  while (Clock::now() < giveUp) {
    {
      const std::lock_guard<std::mutex> lock(cancels_->mutex);
      if (cancels_->running == 0) break;
    }
    platform::ProcessPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The message that follows shows alone.
  stopper_.Close();
}

FillBounds SourceSession::Bounds() {
  FillBounds bounds;
  bounds.timeLimit = std::max(std::chrono::milliseconds(1),
                              std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()));
  bounds.maxRows = loadLimits.rows;
  bounds.maxBytes = loadLimits.bytes;
  bounds.stopRequested = &stopper_.Stopped();
  bounds.pump = [this] { stopper_.Pump(); };
  bounds.beforeMessages = [this] { End(); };
  // The driver's cancel does not reach PostgreSQL once the rows are being
  // read: the server is asked from another connection, whatever the query
  // set its own time limit to.
  if (backendPid_ > 0)
    bounds.interrupt = [pid = backendPid_, text = connectionText_, cancels = cancels_] {
      CancelOnServer(text, pid, cancels);
    };
  return bounds;
}

}  // namespace goods
