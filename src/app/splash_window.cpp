// The splash window: the picture, its timer and dragging by either mouse button.
#include "app/splash_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/pictures.h"

namespace app {
namespace {

bool IsDragButton(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }

}  // namespace

SplashWindow::SplashWindow(int durationMs, std::function<void()> finished)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture_(SplashPicture()),
      durationMs_(durationMs),
      finished_(std::move(finished)) {
  setObjectName(QStringLiteral("SplashWindow"));
  setWindowTitle(QString());
  setFixedSize(kSplashWidth, kSplashHeight);
  setWindowModality(Qt::ApplicationModal);
  // Closing the splash must never end the program: the main window follows.
  setAttribute(Qt::WA_QuitOnClose, false);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void SplashWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (timerStarted_) return;
  timerStarted_ = true;
  // A timer rather than a sleep: the splash paints and can be dragged while
  // it waits.
  QTimer::singleShot(durationMs_, this, [this] {
    if (finished_) finished_();
  });
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
  if (!IsDragButton(event->button())) return;
  event->accept();
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  dragOffset_ = event->globalPosition().toPoint() - pos();
}

void SplashWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!dragOffset_ || !(event->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  move(event->globalPosition().toPoint() - *dragOffset_);
}

void SplashWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (IsDragButton(event->button())) dragOffset_.reset();
}

}  // namespace app
