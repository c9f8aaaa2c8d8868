// Controls of the label design window that Qt has no exact match for: an edit
// box that reports focus, Enter and the presses of its spinner buttons, and
// small helpers for radios, combo boxes and captions that hold GBK texts.
#pragma once

#include <QLineEdit>
#include <string>

class QAbstractButton;
class QComboBox;
class QRadioButton;
class QToolButton;
class QWidget;

namespace label {

// An edit box with an optional pair of spinner buttons at its right edge.
// A Reported spinner passes each press on as Spin(+1) or Spin(-1); an
// Automatic one steps a whole number by 1 between its limits by itself.
// The edit's tag text is the editing mark the window keeps while the user
// edits it.
class DesignEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum class Spinner { None, Reported, Automatic };
  enum class Input { Any, Integer, Decimal, ReadOnly };

  explicit DesignEdit(QWidget* parent, Spinner spinner = Spinner::None, Input input = Input::Any);

  // The text as GBK bytes.
  std::string Text() const;
  void SetText(const std::string& gbk);
  // The width at which the edit shows its whole text.
  int WidthForText() const;

  // The editing mark: the tag text "input" while the user edits the edit.
  std::string tag;
  void SetEditingMark(bool on) { tag = on ? "input" : ""; }
  bool HasEditingMark() const { return tag == "input"; }

  // Limits of an automatic spinner.
  void SetSpinnerRange(int lowest, int highest);
  int SpinnerMaximum() const { return highest_; }
  // Presses a spinner button: +1 up, -1 down.
  void PressSpinner(int step);

 signals:
  void Spin(int step);
  // An automatic spinner stepped the text.
  void Stepped();
  void FocusGained();
  void FocusLost();
  void EnterPressed();
  // SetText gave the edit a text.
  void TextSet();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Spinner spinner_;
  int lowest_ = 0;
  int highest_ = 100;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

// Sets or clears a radio button. Qt will not clear the checked button of an
// exclusive group by itself; the window's settings may leave a group with
// none selected.
void SetRadio(QRadioButton* radio, bool checked);

// A caption (button, label, frame) as GBK text, and back.
std::string CaptionText(const QWidget* widget);
void SetCaptionText(QWidget* widget, const std::string& gbk);

// The text of a combo box entry as GBK, and the integer value it carries.
std::string ComboText(const QComboBox* combo, int index);
int ComboValue(const QComboBox* combo, int index);
// Appends an entry with its integer value.
void AddComboEntry(QComboBox* combo, const std::string& gbk, int value);

// The number rounded to at most digits significant digits, as a plain
// decimal without trailing zeros and never in exponent notation (8, 0.8,
// 0.000008, 1234570).
std::string PlainDecimalText(double value, int digits);

// The shortest text that reads back as the same number (12.5, 0, 2).
std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace label
