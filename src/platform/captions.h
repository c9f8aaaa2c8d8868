// The room a control's caption takes: windows whose captions are translated
// give their controls at least this width.
#pragma once

class QWidget;

namespace platform {

// The width the control's caption needs in its font: a label's text (none
// for a wrapping label), a button's text without its "&" marks, a check or
// radio button with its indicator, a frame's title, a combo box's longest
// entry; 0 for a control without a caption.
int CaptionWidth(const QWidget* widget);

}  // namespace platform
