// The label design window's controls take the width their translated
// captions and their edits' texts need: a control grows into the free room
// beside it, and where there is none, a neighbouring edit or list, or a
// caption with room to spare, gives some of its width. A frame title too long for its frame
// wraps inside it; shape radios whose names do not fit flow over more rows.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/translation.h"
#include "label/label_design_window.h"
#include "platform/captions.h"
#include "platform/list_view.h"
#include "platform/preview_canvas.h"
#include "platform/qt_text.h"
#include "platform/text.h"

namespace label {
namespace {

constexpr int kGap = 2;  // kept free between neighbours

// The width the control's text needs: an edit's value, else its caption.
int CaptionWidth(const QWidget* widget) {
  if (auto* edit = qobject_cast<const DesignEdit*>(widget)) return edit->WidthForText();
  return platform::CaptionWidth(widget);
}

// How much of its width a neighbour can give: a caption what it does not
// need, an edit or list a quarter, but never what its own text needs.
int SpareWidth(const QWidget* widget) {
  if (qobject_cast<const QLabel*>(widget)) return std::max(0, widget->width() - CaptionWidth(widget));
  if (qobject_cast<const DesignEdit*>(widget))
    return std::clamp(widget->width() - CaptionWidth(widget), 0, widget->width() / 4);
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)) return widget->width() / 4;
  return 0;
}

bool RightAligned(const QWidget* widget) {
  auto* label = qobject_cast<const QLabel*>(widget);
  return label && (label->alignment() & Qt::AlignRight);
}

// The siblings on the control's row to its left and right that come
// closest, and the free room between them.
struct Room {
  QWidget* left = nullptr;
  QWidget* right = nullptr;
  int leftBound = 0;
  int rightBound = 0;
};

Room RoomBeside(QWidget* widget) {
  QWidget* parent = widget->parentWidget();
  const QRect g = widget->geometry();
  Room room;
  room.rightBound = parent->width();
  for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect s = sibling->geometry();
    // Controls kept off the page, the page button in the same place, and
    // windows of their own are no neighbours.
    if (sibling == widget || s.left() < 0 || s.intersects(g) || sibling->isWindow()) continue;
    if (s.top() > g.bottom() || s.bottom() < g.top()) continue;
    if (s.right() < g.left() && s.right() + 1 + kGap > room.leftBound) {
      room.leftBound = s.right() + 1 + kGap;
      room.left = sibling;
    } else if (s.left() > g.right() && s.left() - kGap < room.rightBound) {
      room.rightBound = s.left() - kGap;
      room.right = sibling;
    }
  }
  return room;
}

void FitWidth(QWidget* widget) {
  int missing = CaptionWidth(widget) - widget->width();
  if (missing <= 0) return;
  QRect g = widget->geometry();
  const Room room = RoomBeside(widget);
  const auto growLeft = [&](int available) {
    const int step = std::clamp(available, 0, missing);
    g.setLeft(g.left() - step);
    missing -= step;
  };
  const auto growRight = [&](int available) {
    const int step = std::clamp(available, 0, missing);
    g.setRight(g.right() + step);
    missing -= step;
  };
  const int freeLeft = g.left() - room.leftBound, freeRight = room.rightBound - g.right() - 1;
  if (RightAligned(widget)) {
    growLeft(freeLeft);
    growRight(freeRight);
  } else {
    growRight(freeRight);
    growLeft(freeLeft);
  }
  // The last control of a row may widen its frame into the room beside it.
  QWidget* parent = widget->parentWidget();
  if (missing > 0 && !room.right && !parent->isWindow() && parent->parentWidget() &&
      !qobject_cast<QTabWidget*>(parent->parentWidget()->parentWidget())) {
    const Room outer = RoomBeside(parent);
    const int step = std::clamp(outer.rightBound - parent->geometry().right() - 1, 0, missing);
    parent->resize(parent->width() + step, parent->height());
    growRight(step);
  }
  // A neighbour to the right moves into the free room beyond it.
  if (missing > 0 && room.right) {
    const int step = std::clamp(RoomBeside(room.right).rightBound - room.right->geometry().right() - 1, 0, missing);
    room.right->move(room.right->x() + step, room.right->y());
    growRight(step);
  }
  // Then the neighbours give what they can spare.
  if (missing > 0 && room.right) {
    const int step = std::min(missing, SpareWidth(room.right));
    QRect r = room.right->geometry();
    r.setLeft(r.left() + step);
    room.right->setGeometry(r);
    growRight(step);
  }
  if (missing > 0 && room.left) {
    const int step = std::min(missing, SpareWidth(room.left));
    QRect l = room.left->geometry();
    l.setRight(l.right() - step);
    room.left->setGeometry(l);
    growLeft(step);
  }
  widget->setGeometry(g);
}

// A frame title that does not fit becomes a wrapped caption inside the
// frame, of two lines at most (a longer one is cut to them), when the
// controls below it can give up the height it takes; else the title is cut
// to one line.
void WrapGroupTitle(QGroupBox* group) {
  if (CaptionWidth(group) <= group->width()) return;
  const QString title = group->title();
  auto* caption = new QLabel(group);
  caption->setWordWrap(true);
  const int width = group->width() - 16;
  // Two lines in the title's own script, whose font may be taller.
  const QString first = title.left(title.at(0).isHighSurrogate() ? 2 : 1);
  caption->setText(first + QLatin1Char('\n') + first);
  const int twoLines = caption->heightForWidth(width);
  caption->setText(title);
  caption->setGeometry(8, 4, width, std::min(caption->heightForWidth(width), twoLines));
  const int below = caption->geometry().bottom() + 1 + kGap;
  // The controls above that line move down together, so their rows keep
  // apart; tall lists lose height instead.
  const QList<QWidget*> children = group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  int top = below;
  for (QWidget* child : children)
    if (child != caption) top = std::min(top, child->y());
  const int push = below - top;
  std::vector<std::pair<QWidget*, QRect>> moved;
  for (QWidget* child : children) {
    if (child == caption || child->y() >= below) continue;
    QRect g = child->geometry();
    if (g.height() - (below - g.top()) >= 40)
      g.setTop(below);
    else
      g.translate(0, push);
    moved.emplace_back(child, g);
  }
  // Where they would leave the frame or cover a control below, the title is
  // cut to one line instead.
  for (const auto& [child, g] : moved) {
    bool covers = g.bottom() >= group->height();
    for (QWidget* other : children)
      covers = covers || (other != caption && other->y() >= below && other->geometry().intersects(g));
    if (covers) {
      delete caption;
      return;
    }
  }
  group->setTitle(QString());
  for (const auto& [child, g] : moved) child->setGeometry(g);
}

}  // namespace

void LabelDesignWindow::FitCaptionsToTexts() {
  FitShapeRadios();
  for (const Caption& caption : captions_) {
    if (auto* group = qobject_cast<QGroupBox*>(caption.widget))
      WrapGroupTitle(group);
    else
      FitWidth(caption.widget);
  }
  // The lists whose entries are translated, and one whose entries are long.
  for (QComboBox* combo : {c_.ShowTextList, c_.TextSideList, c_.FWeight, c_.RotationList}) FitWidth(combo);
  // Every edit shows the whole of each text the window gives it.
  for (DesignEdit* edit : findChildren<DesignEdit*>()) {
    FitWidth(edit);
    connect(edit, &DesignEdit::TextSet, this, [edit] { FitWidth(edit); });
  }
}

void LabelDesignWindow::FitShapeRadios() {
  struct Shape {
    QWidget* control;
    const char* key;
    const char* name;
  };
  const Shape shapes[] = {
      {c_.RectangleRadio, "ProjectWinInfo1", "矩形"},
      {c_.EllipseRadio, "ProjectWinInfo2", "圆形"},
      {c_.DiamondRadio, "ProjectWinInfo3", "菱形"},
      {c_.RoundedRectangleRadio, "ProjectWinInfo4", "圆角矩形"},
  };
  // A radio's picture is its width: the shape, then its name from x = 20.
  platform::PreviewCanvas& canvas = *c_.ShapePictureCanvas;
  canvas.SetDrawingUnit(platform::DrawingUnit::Pixels);
  const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                        style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  bool fits = true;
  std::vector<int> widths;
  // A radio takes a row of the group at most; its name is cut to it.
  QWidget* group = c_.RectangleRadio->parentWidget();
  const int left = 10, right = group->width() - 10, rowHeight = 22;
  for (const Shape& shape : shapes) {
    const int picture = 20 + canvas.TextWidth(core::TranslateText(shape.key, platform::Gbk(shape.name))) + 2;
    widths.push_back(std::min(std::max(shape.control->width(), picture + indicator), right - left));
    fits = fits && picture + indicator <= shape.control->width();
  }
  canvas.SetDrawingUnit(platform::DrawingUnit::Hundredths);
  if (fits) return;

  // Flow the radios, then the corner size with its caption, over rows of
  // 22 pixels from the group's left margin.
  int x = left, y = 16;
  const auto place = [&](QWidget* control, int width) {
    if (x > left && x + width > right) {
      x = left;
      y += rowHeight;
    }
    control->setGeometry(x, y, width, 20);
    x += width + 6;
  };
  for (size_t i = 0; i < std::size(shapes); ++i) place(shapes[i].control, widths[i]);
  const int captionWidth = std::max(c_.CornerSizeCaption->width(), CaptionWidth(c_.CornerSizeCaption));
  if (x > left && x + captionWidth + 2 + c_.CornerSizeEdit->width() > right) {
    x = left;
    y += rowHeight;
  }
  c_.CornerSizeCaption->setGeometry(x, y, captionWidth, 20);
  c_.CornerSizeEdit->move(x + captionWidth + 2, y);

  // Rows beyond the designed two push the label preview down.
  const int grow = std::max(0, y + rowHeight + 8 - group->height());
  if (grow == 0) return;
  group->resize(group->width(), group->height() + grow);
  QRect frame = c_.LabelPreviewFrame->geometry();
  frame.setTop(frame.top() + grow);
  c_.LabelPreviewFrame->setGeometry(frame);
  c_.LabelPreviewCanvas->ResizeCanvas(c_.LabelPreviewCanvas->WidthPixels(),
                                      c_.LabelPreviewCanvas->HeightPixels() - grow);
}

}  // namespace label
