// Filling the print list from the external data source: one session on the
// source, its rows read aside, and why a load stopped.
#include <memory>

#include "core/translation.h"
#include "goods/list_fill.h"
#include "goods/parameter_window.h"
#include "goods/source_session.h"
#include "platform/text.h"

namespace goods {

using core::TranslateText;
using platform::Gbk;

namespace {

// Why a load that did not end was stopped; "" for one that completed or failed.
std::string StoppedLoadMessage(FillEnd end) {
  switch (end) {
    case FillEnd::TimedOut:
      return TranslateText("MainWinInfo163", Gbk("外部数据的查询超过了时间限制（")) +
             std::to_string(LoadLimits().time.count()) +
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

const char* const kTitle = "MainWinInfoa";

// Fills the print list from the checked query. The statement checked is the
// one that runs, in the same read-only transaction: what changes in between
// (a view another program redefines) is checked again as SQLite compiles it
// anew, and refused. A query the check refuses leaves the list empty, as
// one that fails does, and says why; so does a load stopped by its limits
// or by the user. The session ends before any message shows. False when
// the account or the driver cannot promise a read that changes nothing: the
// list keeps its rows.
bool FillFromSource(SourceSession& session, const std::string& query, platform::ListView& printList,
                    QWidget* rowEditorStrip) {
  const CheckedQuery checked = session.Check(query);
  if (checked.check == QueryCheck::AccountMayChange || checked.check == QueryCheck::NoTransactions) {
    session.End();
    return Notice(RefusalOf(checked), kTitle);
  }
  const FillEnd filled = FillListFromPrepared(printList, checked.statement, rowEditorStrip, session.Bounds());
  session.End();
  // The session's own end (its time, the user's stop) came first when the
  // fill never started.
  const FillEnd end = filled == FillEnd::Failed && session.Ended() != FillEnd::Complete ? session.Ended() : filled;
  if (end == FillEnd::Complete) return true;
  const platform::DatabaseConnection* connection = session.Connection().get();
  if (!StoppedLoadMessage(end).empty())
    Notice(StoppedLoadMessage(end), kTitle);
  else if (checked.check != QueryCheck::YieldsRows && checked.check != QueryCheck::Fails)
    Notice(RefusalOf(checked), kTitle);
  else if (connection && !connection->RefusedFunction().empty())
    Notice(RefusedCallMessage(connection->RefusedFunction()), kTitle);
  else if (connection)
    ReportUnreadList(*connection);
  return true;
}

}  // namespace

bool LoadExternalPrintList(QWidget* parent, std::shared_ptr<platform::DatabaseConnection>& connection,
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
  // A connection text that is refused, or a source that cannot be reached,
  // is reported, and the list keeps its rows. A statement written into
  // Settings.ini by hand is not run unless it passes the window's check.
  SourceSession session(parent, LoadLimits().time);
  const SourceSession::Opened opened = session.Open(connectionText);
  if (opened != SourceSession::Opened::Yes) session.End();
  switch (opened) {
    case SourceSession::Opened::Yes:
      break;
    case SourceSession::Opened::Refused:
      return Notice(session.Message(), kTitle);
    case SourceSession::Opened::Ended:
      if (session.Ended() == FillEnd::Stopped) return false;
      // The server took no connection in time: the text may be right.
      if (session.Ended() == FillEnd::TimedOut)
        return Notice(TranslateText("MainWinInfo192",
                                    Gbk("外部数据源的服务器没有在时间限制内回应连接，列表没有改变。时间限制（秒）：")) +
                          std::to_string(LoadLimits().time.count()),
                      kTitle);
      [[fallthrough]];
    case SourceSession::Opened::Failed:
      return Notice(TranslateText("MainWinInfo10", Gbk("外部数据库连接失败，请检查数据库连接文本！")), kTitle);
  }
  connection = session.Connection();
  return FillFromSource(session, query, printList, rowEditorStrip);
}

}  // namespace goods
