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

namespace {

// A wrapping label's text cut to the label's height: each line of it first
// to one line of the label, then, when that is still too tall, the end.
void CutWrappedCaption(QLabel* label) {
  const QString whole = WholeCaption(label);
  const auto fits = [label](const QString& text) {
    label->setText(text);
    return label->heightForWidth(label->width()) <= label->height();
  };
  if (fits(whole)) return;
  QString shown = whole;
  const QStringList lines = whole.split(QLatin1Char('\n'));
  if (lines.size() > 1) {
    QStringList cut;
    for (const QString& line : lines)
      cut.push_back(label->fontMetrics().elidedText(line, Qt::ElideRight, label->width(), Qt::TextShowMnemonic));
    shown = cut.join(QLatin1Char('\n'));
  }
  if (!fits(shown)) {
    // The longest beginning that fits with its "…".
    qsizetype low = 0, high = shown.size();
    while (low < high) {
      const qsizetype middle = (low + high + 1) / 2;
      if (fits(shown.left(middle) + QChar(0x2026)))
        low = middle;
      else
        high = middle - 1;
    }
    shown = shown.left(low) + QChar(0x2026);
    label->setText(shown);
  }
  label->setProperty(kWholeCaption, whole);
  label->setToolTip(TipOf(whole, true, {}));
}

}  // namespace

void CutCaptionToControl(QWidget* widget) {
  const int room = widget->width();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
    if (label->wordWrap()) return CutWrappedCaption(label);
    const int beside = label->sizeHint().width() - label->fontMetrics().horizontalAdvance(label->text());
    if (label->sizeHint().width() > room) SetCaption(label, WholeCaption(label), room - beside);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    if (CaptionWidth(button) > room) SetCaption(button, WholeCaption(button), button->toolTip(), room - 8);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text().isEmpty() || button->sizeHint().width() <= room) return;
    const int beside = button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text());
    SetCaption(button, WholeCaption(button), button->toolTip(), room - beside);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (CaptionWidth(group) <= room) return;
    const QString whole = group->property(kWholeCaption).isValid() ? group->property(kWholeCaption).toString()
                                                                    : group->title();
    bool cut = false;
    group->setTitle(Fitted(whole, group->fontMetrics(), room - 16, &cut));
    group->setProperty(kWholeCaption, whole);
    group->setToolTip(TipOf(whole, cut, {}));
  }
}

void CutCaptionsToControls(QWidget* window) {
  for (QWidget* widget : window->findChildren<QWidget*>()) CutCaptionToControl(widget);
}

void SetCaptionToControl(QWidget* control, const QString& text) {
  // The whole text first, as the control's caption; then cut to it.
  control->setProperty(kWholeCaption, text);
  control->setToolTip({});
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(control))
    group->setTitle(text);
  CutCaptionToControl(control);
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
