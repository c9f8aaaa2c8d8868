// Input held off during a long job, except Esc and a window's close, which
// ask it to stop.
#include "platform/stop_requests.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/dialogs.h"

namespace platform {

// The filter goes on the application object, so it sees the events of every object in the program.
// With no application instance nothing is filtered, and Asked then always returns false.
StopRequests::StopRequests() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

// Removing the filter ends the hold, so input reaches the windows again once the job's object is
// gone.
StopRequests::~StopRequests() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

// Processing the pending events is what runs eventFilter, which may set asked_. Clearing the flag
// afterwards reports each request once: two Esc presses between calls give true, then false on the
// next call.
bool StopRequests::Asked() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  const bool asked = asked_;
  asked_ = false;
  return asked;
}

bool StopRequests::Confirm(const std::string& question, const std::string& title) {
  // A cursor override needs a GUI application, so a core-only application skips both the set and
  // the restore.
  const bool cursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (cursor) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  // With holding_ false the filter passes everything, so the dialog gets its clicks and keys.
  holding_ = false;
  const int answer = ShowMessage(question, title, MessageButtons::YesNo, MessageIcon::Question);
  holding_ = true;
  if (cursor) QGuiApplication::restoreOverrideCursor();
  // What the user pressed while asked was meant for the question.
  asked_ = false;
  return answer == AnswerYes;
}

// Returning true swallows the event; returning false lets it reach its target.
bool StopRequests::eventFilter(QObject* watched, QEvent* event) {
  if (!holding_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      // Every key press is swallowed; only Esc records a request to stop.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) asked_ = true;
      return true;
    case QEvent::ShortcutOverride:
      // Taken, so no shortcut fires in place of the key.
      event->accept();
      return true;
    case QEvent::Close:
      // Only a top-level window's close counts. A child widget's close passes through unchanged.
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        asked_ = true;
        event->ignore();  // the window stays
        return true;
      }
      return false;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    // Paint, timer and other non-input events pass, so windows still redraw during the job.
    default:
      return false;
  }
}

}  // namespace platform
