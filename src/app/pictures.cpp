// The program's own pictures (splash, about), drawn with QPainter.
#include "app/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "core/translation.h"

namespace app {
namespace {

const QColor kInk(0x1f, 0x3a, 0x5f);
const QColor kAccent(0x2e, 0x86, 0xc1);

QFont NameFont(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

}  // namespace

QImage SplashPicture() {
  QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient background(0, 0, 0, kSplashHeight);
  background.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
  background.setColorAt(1.0, QColor(0xea, 0xf1, 0xf8));
  painter.fillRect(image.rect(), background);

  // A thin accent band under the name and a hairline frame.
  painter.fillRect(QRect(0, kSplashHeight - 14, kSplashWidth, 14), kAccent);
  painter.setPen(QPen(QColor(0xc8, 0xd4, 0xe0), 1));
  painter.drawRect(image.rect().adjusted(0, 0, -1, -1));

  painter.setFont(NameFont(76));
  painter.setPen(kInk);
  const QRect nameBox(0, 110, kSplashWidth, 110);
  painter.drawText(nameBox, Qt::AlignCenter, QString::fromLatin1(core::kProductName));

  painter.setPen(QPen(kAccent, 3));
  painter.drawLine(kSplashWidth / 2 - 120, 232, kSplashWidth / 2 + 120, 232);
  painter.end();
  return image;
}

QImage ProgramEmblem() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  painter.fillPath(tile, kInk);
  // Five bars of a barcode under the initial.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  const int bars[][2] = {{7, 2}, {11, 1}, {14, 3}, {19, 1}, {22, 2}};
  for (const auto& bar : bars) painter.drawRect(QRect(bar[0], 22, bar[1], 6));
  painter.setFont(NameFont(18));
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 1, 32, 22), Qt::AlignCenter, QStringLiteral("S"));
  painter.end();
  return image;
}

}  // namespace app
