// Pieces the class and goods pages, their editors and the parameter window share.
#include "goods/editor_support.h"

#include <QFrame>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>

#include "core/globals.h"
#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/list_fill.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {

using platform::Gbk;

namespace {

// Tells the user which file could not be opened and the driver's reason.
bool ReportUnopenedGoodsDatabase(const platform::DatabaseConnection& connection, std::string* failure) {
  // When no path resolves, the message names the program's default database file; the path is
  // converted to GBK because the messages are GBK.
  const std::string path = ResolveGoodsDatabasePath();
  const std::string reason = platform::Utf8ToGbk(path.empty() ? platform::ProgramFile(kGoodsDatabaseFile) : path) +
                             "\r\n" + connection.LastError();
  if (failure) *failure = reason;
  // The heading tells a file held by another program apart from one that cannot be opened.
  const std::string heading = GoodsDatabaseInUse(connection)
                                  ? core::TranslateText("MainWinInfo40", Gbk("商品数据库正被其他程序使用："))
                                  : core::TranslateText("MainWinInfo22", Gbk("无法打开商品数据库："));
  platform::ShowMessage(heading + "\r\n" + reason, core::TranslateText("MainWinInfoa", Gbk("提示")),
                        platform::MessageButtons::Ok, platform::MessageIcon::Information);
  // Always false, so OpenGoodsDatabaseOrReport can return it straight through its ||.
  return false;
}

}  // namespace

bool OpenGoodsDatabaseOrReport(platform::DatabaseConnection& connection, std::string* failure) {
  // The report runs only when the open fails.
  return OpenGoodsDatabase(connection) || ReportUnopenedGoodsDatabase(connection, failure);
}

bool OpenGoodsDatabaseAtStartUpOrReport(platform::DatabaseConnection& connection, std::string* failure) {
  // The probe uses a connection of its own, so a failure is reported with the probe's error, and
  // the probe is closed before the real open.
  platform::DatabaseConnection probe;
  if (!ProbeGoodsDatabase(probe)) return ReportUnopenedGoodsDatabase(probe, failure);
  probe.Close();
  return OpenGoodsDatabaseOrReport(connection, failure);
}

void ReportFailedStatement(const platform::DatabaseConnection& connection, const std::string& title) {
  platform::ShowMessage(NothingSavedMessage(connection), title, platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
}

void ReportGoneRecord(const std::string& title) {
  platform::ShowMessage(core::TranslateText("MainWinInfo95", Gbk("这一行已不在商品数据库中（已被删除，或它的ID已改变），"
                                                                 "没有保存任何改动。列表已重新读取。")),
                        title, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

std::string CellUnderTitle(platform::ListView& list, int row, const std::string& key, const std::string& defaultText) {
  // A missing column (index below 0) gives an empty string rather than an out-of-range read.
  const int column = FindBuiltInColumn(list, key, defaultText);
  return column < 0 ? std::string() : list.CellText(row, column);
}

bool DeleteCurrentRecord(platform::DatabaseConnection& connection, platform::ListView& list, const std::string& table,
                         const std::function<void()>& refresh) {
  const int current = list.CurrentRow();
  // With no current row, nothing is shown and false comes back.
  if (current < 0) return false;
  const std::string title = core::TranslateText("MainWinInfoa", Gbk("提示"));
  switch (WriteOneRecord(connection,
                         "delete from " + table + " where " + PickedRecordCondition(list.RowValue(current)) + ";")) {
    case RecordWrite::Failed:
      ReportFailedStatement(connection, title);
      return false;
    case RecordWrite::Gone:
      // The lists are read again before the message appears, so the user sees the current rows
      // behind it.
      refresh();
      ReportGoneRecord(title);
      return false;
    case RecordWrite::Written:
      break;
  }
  // The row leaves the list only after the database reports it written.
  RemoveCurrentRowAndMarkLast(list);
  return true;
}

void AddSeparator(QWidget* parent, const QRect& place) {
  auto* line = new QFrame(parent);
  line->setGeometry(place);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
}

void FitCaptionColumn(const std::vector<std::pair<QWidget*, QWidget*>>& rows) {
  int needed = 0;
  for (const auto& [caption, control] : rows) needed = std::max(needed, platform::CaptionWidth(caption));
  for (const auto& [caption, control] : rows) {
    // For example, with captions 112 wide and a widest need of 130, a 168-wide control gives
    // min(18, 84) = 18. The caption grows to 130 and the control shifts right, shrinking to 150. A
    // need of 220 would be capped at 84.
    const int give = std::min(needed - caption->width(), control->width() / 2);
    if (give <= 0) continue;
    caption->resize(caption->width() + give, caption->height());
    control->setGeometry(control->geometry().adjusted(give, 0, 0, 0));
  }
}

EditorWindow::EditorWindow(QWidget* parent, const char* titleKey, const char* titleText, const char* name, QSize size)
    : QDialog(parent), titleKey_(titleKey), titleText_(titleText) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
  setFixedSize(size);
}

void EditorWindow::AddButtons(const std::vector<DesignedCaption>& captions, std::function<void()> onNew,
                              std::function<bool(bool)> save) {
  for (const DesignedCaption& caption : captions) {
    auto* button = new QPushButton(platform::ToQString(Gbk(caption.text)), this);
    button->setGeometry(caption.place);
    // Enter presses the button that has the focus, and 确定 from anywhere else.
    button->setAutoDefault(true);
    buttons_.push_back(button);
    buttonKeys_.push_back(caption.key);
  }
  // Indexes 0 to 2 are used here and by the accessors, so AddButtons needs at least three
  // captions.
  buttons_[1]->setDefault(true);
  connect(buttons_[0], &QPushButton::clicked, this, std::move(onNew));
  // The result of save is dropped here; when closeAfter is true, the save closes the window itself
  // through FinishSave.
  connect(buttons_[1], &QPushButton::clicked, this, [save = std::move(save)] { save(true); });
  // Cancel rejects, so exec returns, and RunEditor reports only what Wrote() says.
  connect(buttons_[2], &QPushButton::clicked, this, &QDialog::reject);
}

void EditorWindow::TranslateButtons() {
  // Each button's current caption serves as the default for its key.
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setText(
        platform::ToQString(core::TranslateText(buttonKeys_[i], platform::FromQString(buttons_[i]->text()))));
}

// Translated at every call, so messages follow the language file in use at that moment.
std::string EditorWindow::Title() const { return core::TranslateText(titleKey_, Gbk(titleText_)); }

bool EditorWindow::Refuse(const std::string& message, QWidget& field) {
  platform::ShowMessage(message, Title());
  field.setFocus();
  return false;
}

bool EditorWindow::ConfirmOverwrite(const std::string& question, QLineEdit& numberEdit) {
  // Any answer other than No goes on with the overwrite.
  if (platform::ShowMessage(question, Title(), platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
      platform::AnswerNo)
    return true;
  numberEdit.selectAll();
  numberEdit.setFocus();
  return false;
}

bool EditorWindow::FinishSave(bool written, const std::string& reloadQuery, bool closeAfter) {
  if (!written) {
    // The user's input stays for another try.
    ReportFailedStatement(editorConnection_, Title());
    return false;
  }
  // Set before the reload, so the caller rereads its lists even when this editor stays open.
  wrote_ = true;
  if (platform::ListView* caller = core::EditorCallerList)
    FillListFromQuery(editorConnection_, *caller, reloadQuery, caller->CurrentRow(), true, nullptr, false);
  // With closeAfter false (the new button), the window stays open for the next entry.
  if (closeAfter) accept();
  return true;
}

bool EditorWindow::FinishGone(const std::string& reloadQuery) {
  // Nothing was written, but the list shows a row the table no longer has.
  wrote_ = true;
  if (platform::ListView* caller = core::EditorCallerList)
    FillListFromQuery(editorConnection_, *caller, reloadQuery, caller->CurrentRow(), true, nullptr, false);
  ReportGoneRecord(Title());
  // wrote_ stays true after reject, so RunEditor still returns true and the pages reload.
  reject();
  return false;
}

}  // namespace goods
