// Message box, input box, font dialog and printer dialog behind one
// interface, so tests can answer them without a person. Texts are GBK.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/painter_surface.h"
#include "platform/print_service.h"

class QWidget;

namespace platform {

enum class MessageIcon { Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The program's answer numbers.
enum DialogAnswer : int {
  AnswerOk = 0,
  AnswerCancel = 1,
  AnswerAbort = 2,
  AnswerRetry = 3,
  AnswerIgnore = 4,
  AnswerYes = 5,
  AnswerNo = 6,
};

// The printer dialog's texts (GBK), given by the window that prints so
// that language files reach them.
struct PrinterDialogTexts {
  std::string title, queue, state, location, description, idle, printing, stopped, notAccepting, asking, silent,
      noQueue, toFile, browse, chooseFile, pdfFiles, copies, collate, resolution, ownResolution, savedResolution,
      sides, oneSided, twoSidedLong, twoSidedShort, hold, printNow, holdJob, driverOptions, print, cancel;
  PrinterDialogTexts();
};

// What the printer dialog shows first.
struct PrinterRequest {
  std::string queue;    // UTF-8: the queue named; "" for the default printer
  std::string pdfPath;  // UTF-8: a PDF file named instead of a queue
  PrinterDialogTexts texts;
};

// What the printer dialog came to.
struct PrinterChoice {
  bool accepted = false;
  int copies = 1;              // the copies chosen, at least 1
  bool collate = true;         // each copy whole before the next; else each page's copies together
  bool serviceSilent = false;  // closed because the print service did not answer within its limit
  std::string queue;           // UTF-8: the queue chosen ("" for the default), or the one asked about when silent
  std::string pdfPath;         // UTF-8: the PDF file chosen instead of a queue
  double dpi = 0;              // the resolution settled for the queue; 0 when the service is to be asked
  JobOptions options;          // the job options chosen for the queue
};

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual int MessageBox(const std::string& text, const std::string& title, MessageButtons buttons,
                         MessageIcon icon) = 0;
  // Returns false when cancelled; value holds the initial text and the answer.
  virtual bool InputText(const std::string& prompt, const std::string& title, std::string* value) = 0;
  virtual bool InputInteger(const std::string& prompt, const std::string& title, int* value) = 0;
  // Returns false when cancelled; font holds the initial font and the choice.
  virtual bool FontDialog(FontSpec* font) = 0;
  // The printer dialog; not accepted when cancelled or closed for a print
  // service that did not answer.
  virtual PrinterChoice PrinterDialog(const PrinterRequest& request) = 0;
};

// The program's dialogs: Qt's own unless a test installed a provider.
DialogProvider* Dialogs();
// Test hook: installs a provider (nullptr restores Qt's dialogs) and gives the one it replaced.
DialogProvider* SetDialogProvider(DialogProvider* provider);
// Parent window for the Qt dialogs.
void SetDialogParent(QWidget* parent);

// Shorthand for the common message box.
inline int ShowMessage(const std::string& text, const std::string& title,
                       MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::Information) {
  return Dialogs()->MessageBox(text, title, buttons, icon);
}

// A provider for tests: records every dialog and answers from queues
// (defaults when a queue is empty: OK/Yes for messages, cancel for inputs).
class ScriptedDialogs : public DialogProvider {
 public:
  struct Shown {
    std::string kind;  // "message", "text", "integer", "font", "printer"
    std::string text;
    std::string title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Information;
  };

  std::deque<int> messageAnswers;
  std::deque<std::pair<bool, std::string>> textAnswers;
  std::deque<std::pair<bool, int>> integerAnswers;
  std::deque<std::pair<bool, FontSpec>> fontAnswers;
  std::deque<std::pair<bool, int>> printerAnswers;  // accepted, copies; the queue or file asked for
  std::vector<Shown> shown;

  int MessageBox(const std::string& text, const std::string& title, MessageButtons buttons,
                 MessageIcon icon) override;
  bool InputText(const std::string& prompt, const std::string& title, std::string* value) override;
  bool InputInteger(const std::string& prompt, const std::string& title, int* value) override;
  bool FontDialog(FontSpec* font) override;
  PrinterChoice PrinterDialog(const PrinterRequest& request) override;
};

// Installs a provider for the lifetime of the object, then puts back the
// one it replaced, so scopes nest.
class ScopedDialogProvider {
 public:
  explicit ScopedDialogProvider(DialogProvider* p) : previous_(SetDialogProvider(p)) {}
  ~ScopedDialogProvider() { SetDialogProvider(previous_); }
  ScopedDialogProvider(const ScopedDialogProvider&) = delete;
  ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

 private:
  DialogProvider* previous_;
};

}  // namespace platform
