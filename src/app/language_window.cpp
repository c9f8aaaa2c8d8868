// The language window: the list of language files and the stored choice.
#include "app/language_window.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include "core/globals.h"
#include "core/translation.h"
#include "platform/captions.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace app {
namespace {

// The program text kept with a list entry: Qt texts are only for showing.
constexpr int kGbkRole = Qt::UserRole;

// The item is owned by the list; the program text is stored beside the shown Qt text so it can be
// read back byte for byte, whatever the Qt conversion made of it.
QListWidgetItem* AddEntry(QListWidget* list, const QString& shown, const std::string& gbk) {
  auto* item = new QListWidgetItem(shown, list);
  item->setData(kGbkRole, QByteArray::fromStdString(gbk));
  return item;
}

std::string EntryText(const QListWidgetItem* item) { return item->data(kGbkRole).toByteArray().toStdString(); }

std::string Caption(const QAbstractButton* button) { return platform::FromQString(button->text()); }

}  // namespace

// Widgets are built before OnLanguageWindowCreated runs, since that reads their captions as
// translation defaults. The hidden languageFileList_ is kept in step with languageList_, so row i
// of each belongs to the same file.
LanguageWindow::LanguageWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LanguageWindow"));
  setModal(true);
  setFixedSize(310, 300);
  setWindowTitle(QStringLiteral("界面语言-中文（简体）"));

  group_ = new QGroupBox(QStringLiteral("请选择界面语言："), this);
  group_->setGeometry(19, 19, 266, 190);
  languageList_ = new QListWidget(group_);
  languageList_->setGeometry(28, 31, 210, 130);
  languageFileList_ = new QListWidget(group_);
  languageFileList_->setGeometry(28, 165, 210, 16);
  languageFileList_->hide();

  okButton_ = new QPushButton(QStringLiteral("确定(&O)"), this);
  okButton_->setGeometry(116, 222, 82, 28);
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancelButton_->setGeometry(202, 222, 82, 28);
  // OK closes the window only once ConfirmLanguage has stored the choice. Cancel leaves
  // LanguageChanged at 0.
  connect(okButton_, &QPushButton::clicked, this, [this] { ConfirmLanguage(); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  OnLanguageWindowCreated();
}

void LanguageWindow::OnLanguageWindowCreated() {
  // Reset here, so ChooseLanguage sees 1 only after a store made in this window.
  core::LanguageChanged = 0;
  // The caption the control has now is the default used when the language file has no such key.
  okButton_->setText(platform::ToQString(core::TranslateText("LanguaWinButon1", Caption(okButton_))));
  cancelButton_->setText(platform::ToQString(core::TranslateText("LanguaWinButon2", Caption(cancelButton_))));
  group_->setTitle(platform::ToQString(core::TranslateText("LanguaWinGroup1", platform::FromQString(group_->title()))));
  const std::string currentName =
      platform::ReadSetting(core::SettingsPath(), "Language", "Cuname", platform::Gbk("中文（简体）"));
  setWindowTitle(
      platform::ToQString(core::TranslateText("LanguaWinTitle", platform::Gbk("界面语言")) + " - " + currentName));
  ListLanguageFiles(currentName);
  // Runs last, so it cuts the translated captions, not the built-in ones.
  platform::CutCaptionsToControls(this);
}

void LanguageWindow::ListLanguageFiles(const std::string& currentName) {
  // Both lists are cleared together so their rows stay paired.
  languageList_->clear();
  languageFileList_->clear();
  for (const std::string& name : platform::ListFiles(core::LanguageDirectory(), ".lng")) {
    const std::string path = core::LanguageDirectory() + "/" + name;
    // A file that fails either check adds a row to neither list, which keeps the row pairing.
    if (!core::IsProgramLanguageFile(path)) continue;
    const std::string languageName = core::LanguageFileName(path);
    if (platform::IsBlank(languageName)) continue;
    QListWidgetItem* entry = AddEntry(languageList_, platform::ToQString(languageName), languageName);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    AddEntry(languageFileList_, QString::fromStdString(name), core::LanguageFileSetting(name));
    // The stored name is compared to the Langname. Every match is checked, and the last match
    // becomes current.
    if (languageName == currentName) {
      entry->setCheckState(Qt::Checked);
      languageList_->setCurrentItem(entry);
    }
    platform::ProcessPendingMessages();
  }
}

void LanguageWindow::ConfirmLanguage() {
  const int row = languageList_->currentRow();
  // A currentRow of -1 (nothing current) or a row the hidden list lacks leaves the window open and
  // stores nothing.
  if (row < 0 || row >= languageFileList_->count()) return;
  const QListWidgetItem* entry = languageList_->item(row);
  if (entry->checkState() != Qt::Checked) return;
  const std::string settings = core::SettingsPath();
  // Only a choice that really reached Settings.ini counts as stored; one that
  // did not is reported and the window stays for another try.
  const std::string fileName = EntryText(languageFileList_->item(row));
  // A name the file cannot give back as written (blanks at its ends) is no
  // choice either; it is found out before anything is written, and both keys
  // go in one rewrite, so a refused choice leaves the previous one whole.
  const std::string name = EntryText(entry);
  // The value goes into a one-key [Language] text in memory and must come back unchanged from
  // FindSetting. For example, " x" would come back without its blank and be refused.
  const auto givesBack = [](const std::string& value) {
    return platform::FindSetting("[Language]\r\nCufile=" + value + "\r\n", "Language", "Cufile") == value;
  };
  const bool writable = givesBack(fileName) && givesBack(name);
  // Short-circuits, so nothing is written when either value fails the check.
  const bool stored = writable && platform::WriteSettings(settings, "Language", {{"Cuname", name}, {"Cufile", fileName}});
  if (!stored) {
    // The file, or the folder that takes no new file: what the user must mend.
    const platform::WriteRefusal refusal = platform::LastWriteRefusal();
    // The folder message is shown only for a write that was tried and refused by the folder. A
    // value that failed the check, or any other refusal, names the settings file.
    const std::string text =
        writable && refusal.by == platform::WriteRefusal::By::Folder
            ? core::TranslateText("LanguaWinInfo2", platform::Gbk("界面语言无法保存，设置文件所在的文件夹无法写入：")) +
                  "\r\n" + platform::Utf8ToGbk(refusal.path)
            : core::TranslateText("LanguaWinInfo1", platform::Gbk("界面语言无法保存到文件：")) + "\r\n" +
                  platform::Utf8ToGbk(settings);
    platform::ShowMessage(text, core::TranslateText("LanguaWinInfoa", platform::Gbk("提示")));
    return;
  }
  // Set before accept so ChooseLanguage can read it after exec returns.
  core::LanguageChanged = 1;
  accept();
}

bool ChooseLanguage(QWidget* parent, const std::function<void()>& translateMainWindow) {
  {
    // The inner scope destroys the window before translateMainWindow runs.
    LanguageWindow window(parent);
    window.exec();
  }
  if (core::LanguageChanged != 1) return false;
  if (translateMainWindow) translateMainWindow();
  return true;
}

void LoadToolkitTranslations() {
  // A QPointer, so it reads null once the translator is deleted, including by its parent, the
  // application object.
  static QPointer<QTranslator> installed;
  const std::string file = core::LanguageFileInUse();
  // With no language file in use, the built-in Chinese texts get zh_CN. A file without a Locale
  // gives an empty string, so no translator is installed and Qt's English stays.
  const std::string locale = file.empty() ? "zh_CN" : platform::ReadSetting(file, "Softsystem", "Locale", "");
  // The previous translator is removed first, so at most one qtbase translator from here is
  // installed.
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  if (locale.empty() || !QCoreApplication::instance()) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // For locale "zh_TW", this looks for qtbase_zh_TW.qm in Qt's translations folder. If loading or
  // installing fails, the translator is deleted and installed stays null.
  if (translator->load(QLocale(QString::fromStdString(locale)), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    installed = translator;
  else
    delete translator;
}

}  // namespace app
