// The room a control's caption takes: windows whose captions are translated
// give their controls at least this width.
#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QFontMetrics;
class QLabel;
class QObject;
class QWidget;

namespace platform {

// The widest a caption from a language file makes its control: a longer one
// is cut there with "…", and the control's tooltip shows it whole. A text
// of thousands of characters would otherwise widen the window past every
// screen.
inline constexpr int kMostCaptionWidth = 320;

// Sets a caption ("&" marks kept), cut to most pixels of the control's font
// with "…" when it is wider; the whole text is then its tooltip (before
// ownTip, the control's own, when it has one).
void SetCaption(QAbstractButton* button, const QString& text, const QString& ownTip = {},
                int most = kMostCaptionWidth);
void SetCaption(QLabel* label, const QString& text, int most = kMostCaptionWidth);
// An action's caption as shown in the font of metrics (a menu's).
void SetCaption(QAction* action, const QString& text, const QFontMetrics& metrics, int most = kMostCaptionWidth);
// Cuts every caption of the window's buttons, labels and group boxes that
// is wider than its control to the control, with "…" and the whole text in
// its tooltip: for windows whose controls keep their designed sizes, after
// their captions are translated.
// A wrapping label's caption taller than the label is cut to its height.
void CutCaptionsToControls(QWidget* window);
// One control's caption (a label, button or group box) cut so.
void CutCaptionToControl(QWidget* control);
// Sets the caption of a control without a tooltip of its own, cut to the
// control as CutCaptionToControl cuts it: for captions that change with
// what the window shows.
void SetCaptionToControl(QWidget* control, const QString& text);
// The whole caption last given to SetCaption, or the control's text when
// it was set otherwise.
QString WholeCaption(const QObject* control);

// The width the control's caption needs in its font: a label's text (none
// for a wrapping label), a button's text without its "&" marks, a check or
// radio button with its indicator, a frame's title, a combo box's longest
// entry; 0 for a control without a caption.
int CaptionWidth(const QWidget* widget);

}  // namespace platform
