// Message box, input box, font and printer dialogs over Qt, replaceable by tests.
#include "platform/dialogs.h"

#include <utility>

#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include "platform/printer_dialog.h"
#include "platform/qt_text.h"

namespace platform {
namespace {

QPointer<QWidget> dialogParent;

class QtDialogs : public DialogProvider {
 public:
  int MessageBox(const std::string& text, const std::string& title, MessageButtons buttons,
                 MessageIcon icon) override {
    QMessageBox box(dialogParent);
    box.setWindowTitle(ToQString(title));
    box.setText(ToQString(text));
    switch (icon) {
      case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
      case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
      case MessageButtons::Ok: set = QMessageBox::Ok; break;
      case MessageButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
      case MessageButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
      case MessageButtons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
      case MessageButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
      case MessageButtons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    box.setStandardButtons(set);
    switch (box.exec()) {
      case QMessageBox::Ok: return AnswerOk;
      case QMessageBox::Cancel: return AnswerCancel;
      case QMessageBox::Abort: return AnswerAbort;
      case QMessageBox::Retry: return AnswerRetry;
      case QMessageBox::Ignore: return AnswerIgnore;
      case QMessageBox::Yes: return AnswerYes;
      case QMessageBox::No: return AnswerNo;
      default: return buttons == MessageButtons::YesNo ? AnswerNo : AnswerCancel;
    }
  }

  bool InputText(const std::string& prompt, const std::string& title, std::string* value) override {
    bool ok = false;
    QString answer = QInputDialog::getText(dialogParent, ToQString(title), ToQString(prompt), QLineEdit::Normal,
                                           ToQString(*value), &ok);
    if (ok) *value = FromQString(answer);
    return ok;
  }

  bool InputInteger(const std::string& prompt, const std::string& title, int* value) override {
    bool ok = false;
    int answer = QInputDialog::getInt(dialogParent, ToQString(title), ToQString(prompt), *value,
                                      -2147483647, 2147483647, 1, &ok);
    if (ok) *value = answer;
    return ok;
  }

  bool FontDialog(FontSpec* font) override {
    QFont initial(ToQString(font->faceName));
    initial.setPointSizeF(font->points > 0 ? font->points : 9);
    initial.setWeight(font->weight > 400 ? QFont::Bold : QFont::Normal);
    initial.setItalic(font->italic);
    initial.setUnderline(font->underline);
    initial.setStrikeOut(font->strikeOut);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, dialogParent);
    if (!ok) return false;
    font->faceName = FromQString(chosen.family());
    font->points = chosen.pointSizeF();
    font->weight = chosen.weight() > QFont::Normal ? 700 : 400;
    font->italic = chosen.italic();
    font->underline = chosen.underline();
    font->strikeOut = chosen.strikeOut();
    return true;
  }

  PrinterChoice PrinterDialog(const PrinterRequest& request) override { return RunPrinterDialog(request, dialogParent); }
};

DialogProvider* installed = nullptr;

}  // namespace

DialogProvider* Dialogs() {
  static QtDialogs qtDialogs;
  return installed ? installed : &qtDialogs;
}

DialogProvider* SetDialogProvider(DialogProvider* provider) { return std::exchange(installed, provider); }

void SetDialogParent(QWidget* parent) { dialogParent = parent; }

int ScriptedDialogs::MessageBox(const std::string& text, const std::string& title, MessageButtons buttons,
                                MessageIcon icon) {
  shown.push_back({"message", text, title, buttons, icon});
  if (!messageAnswers.empty()) {
    int a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? AnswerYes : AnswerOk;
}

bool ScriptedDialogs::InputText(const std::string& prompt, const std::string& title, std::string* value) {
  shown.push_back({"text", prompt, title});
  if (textAnswers.empty()) return false;
  auto [ok, v] = textAnswers.front();
  textAnswers.pop_front();
  if (ok) *value = v;
  return ok;
}

bool ScriptedDialogs::InputInteger(const std::string& prompt, const std::string& title, int* value) {
  shown.push_back({"integer", prompt, title});
  if (integerAnswers.empty()) return false;
  auto [ok, v] = integerAnswers.front();
  integerAnswers.pop_front();
  if (ok) *value = v;
  return ok;
}

bool ScriptedDialogs::FontDialog(FontSpec* font) {
  shown.push_back({"font", font->faceName, {}});
  if (fontAnswers.empty()) return false;
  auto [ok, f] = fontAnswers.front();
  fontAnswers.pop_front();
  if (ok) *font = f;
  return ok;
}

PrinterChoice ScriptedDialogs::PrinterDialog(const PrinterRequest& request) {
  shown.push_back({"printer", {}, {}});
  PrinterChoice choice;
  if (printerAnswers.empty()) return choice;
  auto [ok, n] = printerAnswers.front();
  printerAnswers.pop_front();
  choice.accepted = ok;
  if (ok) {
    choice.copies = n;
    choice.queue = request.queue;
    choice.pdfPath = request.pdfPath;
  }
  return choice;
}

}  // namespace platform
