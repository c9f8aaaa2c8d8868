// Qt's printer dialog, kept from waiting on the print service without a limit.
#include "platform/printer_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/print_service.h"
#include "platform/system.h"

namespace platform {

namespace {

class WatchedPrintDialog : public QPrintDialog {
 public:
  WatchedPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
    // Qt's list of queues: picking one makes Qt ask the service for it.
    queues_ = findChild<QComboBox*>(QStringLiteral("printers"));
    if (queues_) {
      QAbstractItemView* view = queues_->view();
      popup_ = view;
      popupArea_ = view->viewport();
    }
    // The properties window opens later: every input of the application is
    // looked at while the dialog lives.
    qApp->installEventFilter(this);
  }
  ~WatchedPrintDialog() override { qApp->removeEventFilter(this); }

  bool ServiceSilent() const { return silent_; }
  const std::string& SilentQueue() const { return silentQueue_; }

  void accept() override {
    if (!ServiceAnswers()) {
      reject();
      return;
    }
    QPrintDialog::accept();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!MayAskTheService(watched, event->type())) return false;
    if (asking_) return true;
    if (ServiceAnswers()) return false;
    // Closed, with any window it opened, once the input that found the
    // service silent has been dropped.
    if (queues_) queues_->hidePopup();
    QPointer<WatchedPrintDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          while (self) {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || modal == self) break;
            modal->reject();
            modal->hide();
          }
          if (self) self->reject();
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  // The window is this dialog or one it opened (the properties).
  bool Inside(const QWidget* widget) const {
    for (const QWidget* window = widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
      if (window == this) return true;
    return false;
  }

  // Input after which Qt may ask the service from the window thread: a
  // button of the dialog or of a window it opened pressed (its print button
  // goes through accept, a cancel button asks nothing), or another queue
  // picked in the list (its popup opens, a key or the wheel moves it, a
  // click or a key in the popup picks).
  bool MayAskTheService(QObject* watched, QEvent::Type type) const {
    if (!watched->isWidgetType()) return false;
    if (watched == popup_ || watched == popupArea_)
      return type == QEvent::MouseButtonRelease || type == QEvent::KeyPress;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget == queues_)
      return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress ||
             type == QEvent::Wheel;
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button ||
        !(type == QEvent::MouseButtonRelease || type == QEvent::KeyPress || type == QEvent::KeyRelease ||
          type == QEvent::Shortcut) ||
        !Inside(button))
      return false;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
      const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QAbstractButton*>(button));
      if (role == QDialogButtonBox::RejectRole || (box->window() == this && role == QDialogButtonBox::AcceptRole))
        return false;
    }
    return true;
  }

  // True unless the service went its time limit without answering about
  // the queue chosen; a file chosen needs no service.
  bool ServiceAnswers() {
    if (silent_) return false;
    if (!queues_) return true;
    const QString chosen = queues_->currentText();
    if (chosen == QPrintDialog::tr("Print to File (PDF)")) return true;
    asking_ = true;
    QueueLookup lookup;
    {
      const WaitCursor wait;
      lookup = FindQueue(chosen.toStdString());
    }
    asking_ = false;
    // A service that answered, or refused at once, lets Qt's own calls end
    // as soon.
    if (!lookup.answer.timedOut) return true;
    silent_ = true;
    silentQueue_ = chosen.toStdString();
    return false;
  }

  QComboBox* queues_ = nullptr;
  QPointer<QWidget> popup_, popupArea_;  // the list's popup, where a click or a key picks
  bool asking_ = false;
  bool silent_ = false;
  std::string silentQueue_;
};

}  // namespace

PrinterChoice RunPrinterDialog(QPrinter& printer, QWidget* parent) {
  WatchedPrintDialog dialog(&printer, parent);
  PrinterChoice choice;
  choice.accepted = dialog.exec() == QDialog::Accepted;
  if (choice.accepted) choice.copies = printer.copyCount() < 1 ? 1 : printer.copyCount();
  choice.serviceSilent = dialog.ServiceSilent();
  choice.queue = dialog.SilentQueue();
  return choice;
}

}  // namespace platform
