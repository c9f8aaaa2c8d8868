// The language window: lists the usable language files of the language
// folder and stores the user's choice in Settings.ini [Language].
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace app {

class LanguageWindow : public QDialog {
 public:
  explicit LanguageWindow(QWidget* parent = nullptr);

  // Fills the language list with the Langname of every usable file (and the
  // hidden file list with its file name); the entry named currentName is
  // checked and made current.
  void ListLanguageFiles(const std::string& currentName);
  // OK: stores the current entry when it is checked and closes the window;
  // otherwise does nothing.
  void ConfirmLanguage();

  QListWidget* LanguageList() const { return languageList_; }
  QListWidget* LanguageFileList() const { return languageFileList_; }
  QGroupBox* LanguageGroup() const { return group_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  void OnLanguageWindowCreated();

  QGroupBox* group_;
  QListWidget* languageList_;
  QListWidget* languageFileList_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

// The main window's language command: opens the language window modally and,
// when a new language was stored, runs translateMainWindow. Returns whether a
// language was stored.
bool ChooseLanguage(QWidget* parent, const std::function<void()>& translateMainWindow);

// Qt's own texts (the standard buttons of message boxes, the print dialog)
// in the language of the texts in use: the one a language file names in
// [Softsystem] Locale ("en", "zh_TW"), simplified Chinese for the built-in
// texts, Qt's English for a file that names none.
void LoadToolkitTranslations();

}  // namespace app
