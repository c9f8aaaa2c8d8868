// Captions that do not fit their controls: what a window in a language
// whose texts are longer than the built-in ones must never show.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

// The shown captions of the window that need more width than their control
// has, as "text (needed > width)".
inline std::vector<std::string> ClippedCaptions(QWidget& window) {
  std::vector<std::string> clipped;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isHidden()) continue;  // kept but never shown
    QString text;
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      if (!label->wordWrap()) needed = label->sizeHint().width();
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      text = button->text();
      needed = button->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 8;
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      text = button->text();
      if (!text.isEmpty()) needed = button->sizeHint().width();
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      text = group->title();
      needed = group->fontMetrics().horizontalAdvance(text) + 16;
    }
    if (!text.isEmpty() && needed > widget->width())
      clipped.push_back(text.toStdString() + " (" + std::to_string(needed) + " > " + std::to_string(widget->width()) +
                        ")");
  }
  return clipped;
}

}  // namespace testsupport
