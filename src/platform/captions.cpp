// The width a control's caption needs.
#include "platform/captions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace platform {

int CaptionWidth(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
  }
  if (auto* button = qobject_cast<const QPushButton*>(widget))
    return button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&')) + 8;
  if (auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->text().isEmpty() ? 0 : button->sizeHint().width();
  if (auto* group = qobject_cast<const QGroupBox*>(widget))
    return group->title().isEmpty() ? 0 : group->fontMetrics().horizontalAdvance(group->title()) + 16;
  if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->sizeHint().width();  // its longest entry
  return 0;
}

}  // namespace platform
