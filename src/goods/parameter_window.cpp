// The external data source's parameter window: its connection text and
// query, tested on the source before they are stored.
#include "goods/parameter_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "core/translation.h"
#include "goods/editor_support.h"
#include "goods/query_check.h"
#include "goods/source_session.h"
#include "platform/captions.h"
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

QString OneLine(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
  text.replace(QChar::LineSeparator, QLatin1Char(' '));
  return text;
}

// Why the window's test did not end: its time passed or the user stopped it.
std::string EndedTestMessage(FillEnd ended) {
  if (ended == FillEnd::Stopped)
    return TranslateText("ParamWinInfo45", Gbk("已停止检查外部数据源，参数没有保存。"));
  return TranslateText("ParamWinInfo46", Gbk("检查外部数据源超过了时间限制，参数没有保存。"));
}

// The window's test of a source on a connection of its own: "" when it may
// be stored, else why not. The connection ends with the test, before any
// message, so nothing the query's check left in the session (a lock, a
// setting) stays.
std::string TestSource(QWidget* parent, const std::string& connectionText, const std::string& query) {
  SourceSession session(parent, LoadLimits().time);
  const SourceSession::Opened opened = session.Open(connectionText);
  if (opened != SourceSession::Opened::Yes) session.End();
  switch (opened) {
    case SourceSession::Opened::Yes:
      break;
    case SourceSession::Opened::Refused:
      return session.Message();
    case SourceSession::Opened::Failed:
      return TranslateText("ParamWinInfo3", Gbk("数据库连接失败，请检查连接文本！"));
    case SourceSession::Opened::Ended:
      return EndedTestMessage(session.Ended());
  }
  const CheckedQuery checked = session.Check(query);
  session.End();
  if (checked.check == QueryCheck::Ended) return EndedTestMessage(session.Ended());
  return RefusalOf(checked);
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
  // A caption too long for the fixed window is cut to its control.
  platform::CutCaptionsToControls(this);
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
  const std::string refusal = TestSource(this, connectionText, query);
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

}  // namespace goods
