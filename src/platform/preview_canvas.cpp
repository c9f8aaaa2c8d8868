// The on-screen drawing panels of the label design window.
#include "platform/preview_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace platform {

PreviewCanvas::PreviewCanvas(QWidget* parent, int widthPixels, int heightPixels, double dpi) : QWidget(parent) {
  dpi_ = dpi > 0 ? dpi : logicalDpiX();
  if (dpi_ <= 0) dpi_ = 96;
  setAttribute(Qt::WA_OpaquePaintEvent);
  MakeImage(widthPixels, heightPixels);
  ResetDrawingState();
  QWidget::resize(std::max(0, widthPixels), std::max(0, heightPixels));
}

PreviewCanvas::~PreviewCanvas() {
  Unbind();
  if (painter_) painter_->end();
}

void PreviewCanvas::MakeImage(int widthPixels, int heightPixels) {
  Unbind();
  if (painter_) painter_->end();
  painter_.reset();
  if (widthPixels > 0 && heightPixels > 0) {
    image_ = QImage(widthPixels, heightPixels, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi_ / 0.0254));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.fill(background_);
    painter_ = std::make_unique<QPainter>(&image_);
  } else {
    image_ = QImage();
  }
  // Without area there is no painter: drawing then leaves no mark, while
  // the unit conversion still works.
  Bind(painter_.get(), dpi_, dpi_);
}

void PreviewCanvas::SetBackgroundColour(const QColor& colour) { background_ = colour; }

void PreviewCanvas::ClearCanvas() {
  if (painter_) painter_->fillRect(image_.rect(), background_);
  update();
}

void PreviewCanvas::ResizeCanvas(int widthPixels, int heightPixels) {
  widthPixels = std::max(0, widthPixels);
  heightPixels = std::max(0, heightPixels);
  MakeImage(widthPixels, heightPixels);
  QWidget::resize(widthPixels, heightPixels);
  update();
}

void PreviewCanvas::CopyCanvas(const PreviewTarget& source, int32_t x, int32_t y) {
  if (!painter_) return;
  const QImage picture = source.Picture();
  if (picture.isNull()) return;
  const bool pixels = Unit() == DrawingUnit::Pixels;
  const double dx = pixels ? x : ToDeviceX(x);
  const double dy = pixels ? y : ToDeviceY(y);
  painter_->drawImage(QPoint(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))), picture);
  update();
}

void PreviewCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), background_);
  if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
  // A size set from outside (a layout, setGeometry) resizes the image too.
  const QSize size = event->size();
  if (size.width() != image_.width() || size.height() != image_.height()) {
    if (!(size.isEmpty() && image_.isNull())) MakeImage(size.width(), size.height());
  }
  QWidget::resizeEvent(event);
}

}  // namespace platform
