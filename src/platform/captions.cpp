// The width a control's caption needs.
#include "platform/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace platform {

namespace {

constexpr const char* kWholeCaption = "stelvaneWholeCaption";

// The text as shown within most pixels, and whether it was cut.
QString Fitted(const QString& text, const QFontMetrics& metrics, int most, bool* cut) {
  const QString shown = metrics.elidedText(text, Qt::ElideRight, most, Qt::TextShowMnemonic);
  *cut = shown != text;
  return shown;
}

QString TipOf(const QString& whole, bool cut, const QString& ownTip) {
  if (!cut) return ownTip;
  QString tip = QString(whole).remove(QLatin1Char('&'));
  return ownTip.isEmpty() ? tip : tip + QLatin1Char('\n') + ownTip;
}

}  // namespace

void SetCaption(QAbstractButton* button, const QString& text, const QString& ownTip, int most) {
  bool cut = false;
  button->setText(Fitted(text, button->fontMetrics(), most, &cut));
  button->setProperty(kWholeCaption, text);
  button->setToolTip(TipOf(text, cut, ownTip));
}

void SetCaption(QLabel* label, const QString& text, int most) {
  bool cut = false;
  label->setText(Fitted(text, label->fontMetrics(), most, &cut));
  label->setProperty(kWholeCaption, text);
  label->setToolTip(TipOf(text, cut, {}));
}

void SetCaption(QAction* action, const QString& text, const QFontMetrics& metrics, int most) {
  bool cut = false;
  action->setText(Fitted(text, metrics, most, &cut));
  action->setProperty(kWholeCaption, text);
  action->setToolTip(TipOf(text, cut, {}));
}

void CutCaptionsToControls(QWidget* window) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const int room = widget->width();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
      const int beside = label->sizeHint().width() - label->fontMetrics().horizontalAdvance(label->text());
      if (label->sizeHint().width() > room) SetCaption(label, WholeCaption(label), room - beside);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      if (CaptionWidth(button) > room) SetCaption(button, WholeCaption(button), button->toolTip(), room - 8);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      if (button->text().isEmpty() || button->sizeHint().width() <= room) continue;
      const int beside = button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text());
      SetCaption(button, WholeCaption(button), button->toolTip(), room - beside);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      if (CaptionWidth(group) <= room) continue;
      const QString whole = group->property(kWholeCaption).isValid() ? group->property(kWholeCaption).toString()
                                                                      : group->title();
      bool cut = false;
      group->setTitle(Fitted(whole, group->fontMetrics(), room - 16, &cut));
      group->setProperty(kWholeCaption, whole);
      group->setToolTip(TipOf(whole, cut, {}));
    }
  }
}

QString WholeCaption(const QObject* control) {
  const QVariant whole = control->property(kWholeCaption);
  if (whole.isValid()) return whole.toString();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* action = qobject_cast<const QAction*>(control)) return action->text();
  return {};
}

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
