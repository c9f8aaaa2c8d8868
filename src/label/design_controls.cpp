// Controls of the label design window that Qt has no exact match for.
#include "label/design_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace label {
namespace {

// Width in pixels of each spinner button. resizeEvent places both buttons in the edit's rightmost
// kSpinnerWidth pixels, and the constructor's right text margin is derived from this value, so
// changing it moves the buttons and the text together.
constexpr int kSpinnerWidth = 10;

// The button auto-repeats, so holding it keeps calling PressSpinner. NoFocus keeps keyboard focus
// in the edit, so clicking a button causes no FocusLost. The arrow cursor replaces the text cursor
// the button would otherwise take from the edit.
QToolButton* MakeSpinnerButton(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  return button;
}

}  // namespace

// Integer accepts only digits, with no sign. Decimal also allows one leading minus and one dot, so
// partial input such as "-" or "." passes while the user types. up_ stays null when there is no
// spinner, and resizeEvent relies on that.
DesignEdit::DesignEdit(QWidget* parent, Spinner spinner, Input input) : QLineEdit(parent), spinner_(spinner) {
  switch (input) {
    case Input::Integer:
      setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
      break;
    case Input::Decimal:
      setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), this));
      break;
    case Input::ReadOnly:
      setReadOnly(true);
      break;
    case Input::Any:
      break;
  }
  if (spinner_ == Spinner::None) return;
  up_ = MakeSpinnerButton(this, Qt::UpArrow);
  down_ = MakeSpinnerButton(this, Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { PressSpinner(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { PressSpinner(-1); });
  // Narrow edits must still show "0.00" beside the buttons.
  setTextMargins(-2, 0, kSpinnerWidth - 2, 0);
}

std::string DesignEdit::Text() const { return platform::FromQString(text()); }

void DesignEdit::SetText(const std::string& gbk) {
  setText(platform::ToQString(gbk));
  emit TextSet();
}

// Computes the width at which the whole text fits. room is the space the text gets now; need is
// the text's advance plus one pixel for the cursor, plus any glyph overhang.
int DesignEdit::WidthForText() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  // The edit keeps 2 pixels free beside the text, one for the cursor, and
  // room for glyphs that reach past their advance.
  const QFontMetrics metrics = fontMetrics();
  const int room = contents.width() - textMargins().left() - textMargins().right() - 2 * 2;
  const int need = metrics.horizontalAdvance(text()) + 1 + std::max(0, -metrics.minLeftBearing()) +
                   std::max(0, -metrics.minRightBearing());
  // The current width is grown or shrunk by the shortfall. For example, width 60, room 40 and need
  // 52 give 72. A short text can give less than the current width.
  return width() + need - room;
}

void DesignEdit::SetSpinnerRange(int lowest, int highest) {
  lowest_ = lowest;
  highest_ = highest;
}

// An Automatic spinner takes the leading number, drops its fraction toward zero, steps it and
// clamps it to the range. For example, "7.9" with +1 gives 8, and "15" with +1 and highest 15
// stays "15". TextSet is emitted before Stepped, even when the value did not change. With
// Spinner::None a press does nothing.
void DesignEdit::PressSpinner(int step) {
  if (spinner_ == Spinner::Reported) {
    emit Spin(step);
  } else if (spinner_ == Spinner::Automatic) {
    const double value = std::trunc(platform::ParseLeadingNumber(Text()));
    const double next = std::clamp(value + step, static_cast<double>(lowest_), static_cast<double>(highest_));
    SetText(std::to_string(static_cast<int>(next)));
    emit Stepped();
  }
}

void DesignEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  emit FocusGained();
}

void DesignEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit FocusLost();
}

void DesignEdit::keyPressEvent(QKeyEvent* event) {
  // Enter acts, and still reaches the edit.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) emit EnterPressed();
  QLineEdit::keyPressEvent(event);
}

void DesignEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  if (!up_) return;
  // The upper button takes the floor of half the height and the lower one takes the rest, so a
  // height of 21 gives 10 and 11.
  const int half = height() / 2;
  up_->setGeometry(width() - kSpinnerWidth, 0, kSpinnerWidth, half);
  down_->setGeometry(width() - kSpinnerWidth, half, kSpinnerWidth, height() - half);
}

// Exclusivity is turned off only while setChecked runs, then restored to the value read before it.
// A button group takes precedence over the radio's own auto-exclusive flag.
void SetRadio(QRadioButton* radio, bool checked) {
  QButtonGroup* group = radio->group();
  const bool exclusive = group ? group->exclusive() : radio->autoExclusive();
  if (group)
    group->setExclusive(false);
  else
    radio->setAutoExclusive(false);
  radio->setChecked(checked);
  if (group)
    group->setExclusive(exclusive);
  else
    radio->setAutoExclusive(exclusive);
}

// Tests the widget kinds in the same order as SetCaptionText, so reading a caption and writing it
// back use the same property. Any other widget falls back to its window title.
std::string CaptionText(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return platform::FromQString(button->text());
  if (auto* label = qobject_cast<const QLabel*>(widget)) return platform::FromQString(label->text());
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return platform::FromQString(group->title());
  return platform::FromQString(widget->windowTitle());
}

void SetCaptionText(QWidget* widget, const std::string& gbk) {
  const QString text = platform::ToQString(gbk);
  if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    group->setTitle(text);
  else
    widget->setWindowTitle(text);
}

std::string ComboText(const QComboBox* combo, int index) { return platform::FromQString(combo->itemText(index)); }

int ComboValue(const QComboBox* combo, int index) {
  const QVariant value = combo->itemData(index);
  // Returns -1 for an entry that carries no data.
  return value.isValid() ? value.toInt() : -1;
}

void AddComboEntry(QComboBox* combo, const std::string& gbk, int value) {
  combo->addItem(platform::ToQString(gbk), value);
}

namespace {

// to_chars without a format gives the shortest text that reads back to the same value. 32
// characters hold any double or float.
template <class Number>
std::string Shortest(Number value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// Rounds first with %g, then prints with just enough decimals. For example, 1234567.89 with 6
// digits becomes "1.23457e+06", which reads back as 1234570; its exponent is 6, so there are 0
// decimals and the result is "1234570". For 0.0000080001 with 3 digits, %g gives 8e-06; the
// exponent is -6, so there are 8 decimals, giving "0.00000800" and then "0.000008". Values that
// are not finite, and values that round to zero, return "0" before log10 could be applied to zero.
std::string PlainDecimalText(double value, int digits) {
  if (!std::isfinite(value)) return "0";
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.*g", digits, value);
  const double number = std::strtod(rounded, nullptr);
  if (number == 0) return "0";
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(number))));
  const int decimals = std::max(0, digits - 1 - exponent);
  // The first snprintf only measures the text. One byte is added for the terminator, and the
  // resize then drops it.
  std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, number)) + 1, '\0');
  text.resize(static_cast<size_t>(std::snprintf(text.data(), text.size(), "%.*f", decimals, number)));
  // Zeros are stripped only after a dot, so whole numbers such as "1234570" keep theirs.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string ShortestText(double value) { return Shortest(value); }
std::string ShortestText(float value) { return Shortest(value); }

}  // namespace label
