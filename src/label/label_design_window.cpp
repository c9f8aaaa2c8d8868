// The label design window: its controls and where they stand on its two
// pages.
#include "label/label_design_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/translation.h"
#include "label/design_tables.h"
#include "label/print_items.h"
#include "platform/list_view.h"
#include "platform/preview_canvas.h"
#include "platform/qt_text.h"
#include "platform/text.h"

namespace label {
namespace {

using platform::Gbk;
using platform::ToQString;

// The item list's marker column carries the row marker only, not the check
// box every list view offers in its first column.
class MarkerColumnDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The check indicator is cleared, so column 0 shows only the marker.
    option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
  }
  bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
    // Returning false skips the base handling of clicks and keys, so column 0 never toggles a
    // check state.
    return false;
  }
};

void AddLine(QWidget* parent, int x, int y, int w, int h) {
  auto* line = new QFrame(parent);
  // A line taller than it is wide is vertical, otherwise horizontal; (16, 416, 760, 1) gives a
  // horizontal line.
  line->setFrameShape(h > w ? QFrame::VLine : QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(x, y, w, h);
}

// A frame without caption: a plain panel, so that its controls can sit on
// its top edge.
QWidget* AddPanel(QWidget* parent, int x, int y, int w, int h) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(x, y, w, h);
  return panel;
}

QComboBox* AddCombo(QWidget* parent, int x, int y, int w, int h) {
  auto* combo = new QComboBox(parent);
  combo->setGeometry(x, y, w, h);
  return combo;
}

// A preview canvas in a frame of its own.
platform::PreviewCanvas* AddPreviewCanvas(QWidget* parent, QFrame*& frame, const QRect& frameGeometry,
                                          const QSize& canvasSize) {
  // The frame comes back through the reference.
  frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(frameGeometry);
  auto* canvas = new platform::PreviewCanvas(frame, canvasSize.width(), canvasSize.height());
  // The canvas is centred across the frame and set 8 pixels below its top; a frame 248 wide with a
  // canvas 232 wide puts the canvas at x 8.
  canvas->move((frameGeometry.width() - canvasSize.width()) / 2, 8);
  return canvas;
}

// Radios that choose one setting together, whatever other radios their page
// holds.
void GroupRadios(QWidget* owner, std::initializer_list<QRadioButton*> radios) {
  // The group belongs to owner, so it lives as long as that widget.
  auto* group = new QButtonGroup(owner);
  for (QRadioButton* radio : radios) group->addButton(radio);
}

// A picture of a sheet of paper, upright or lying, for the orientation radios.
QPixmap PagePicture(bool upright) {
  // A 24 by 24 transparent picture.
  QPixmap picture(24, 24);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  // The upright sheet is 14 by 19 and the lying one 19 by 14.
  const QRect sheet = upright ? QRect(5, 2, 14, 19) : QRect(2, 5, 19, 14);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(sheet);
  // Three ruled lines, 4 pixels apart, starting 4 below the sheet's top and inset 3 from each
  // side.
  for (int line = 0; line < 3; ++line) {
    const int y = sheet.top() + 4 + line * 4;
    painter.drawLine(sheet.left() + 3, y, sheet.right() - 3, y);
  }
  return picture;
}

}  // namespace

LabelDesignWindow::LabelDesignWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LabelDesignWindow"));
  setModal(true);
  setFixedSize(798, 500);
  setWindowTitle(ToQString(Gbk("打印项目设置")));
  // The controls are built before any handler is connected, because the connects read c_'s
  // widgets. OnDesignWindowCreated runs last, with everything in place.
  BuildWindow();
  ConnectHandlers();
  ConnectItemHandlers();
  OnDesignWindowCreated();
}

LabelDesignWindow::~LabelDesignWindow() = default;

template <class Widget>
Widget* LabelDesignWindow::AddCaptioned(QWidget* parent, const char* key, const char* caption, int x, int y, int w,
                                        int h) {
  // Works for any widget built from (text, parent), with the caption passed through Gbk.
  auto* widget = new Widget(ToQString(Gbk(caption)), parent);
  widget->setGeometry(x, y, w, h);
  // A key records the widget with it in captions_. A null key, as the shape and orientation radios
  // use, records nothing.
  if (key) captions_.push_back({widget, key});
  return widget;
}

QLabel* LabelDesignWindow::AddLabel(QWidget* parent, const char* key, const char* caption, int x, int y, int w, int h,
                                    Qt::Alignment align) {
  auto* label = AddCaptioned<QLabel>(parent, key, caption, x, y, w, h);
  label->setAlignment(align);
  return label;
}

QPushButton* LabelDesignWindow::AddButton(QWidget* parent, const char* key, const char* caption, int x, int y, int w,
                                          int h) {
  auto* button = AddCaptioned<QPushButton>(parent, key, caption, x, y, w, h);
  // Not auto-default, so a focused button does not become the dialog's default for Enter.
  button->setAutoDefault(false);
  return button;
}

DesignEdit* LabelDesignWindow::AddEdit(QWidget* parent, const char* text, int x, int y, int w, int h,
                                       DesignEdit::Spinner spinner, DesignEdit::Input input) {
  auto* edit = new DesignEdit(parent, spinner, input);
  edit->setGeometry(x, y, w, h);
  // SetText runs after placement, so the edit starts with its default text.
  edit->SetText(text);
  return edit;
}

void LabelDesignWindow::BuildWindow() {
  c_.TabControl = new QTabWidget(this);
  c_.TabControl->setGeometry(0, 1, 792, 415);
  // With the tab bar hidden, the user cannot pick a page by tab; the two pages change only through
  // code.
  c_.TabControl->tabBar()->hide();
  c_.LabelPage = new QWidget;
  c_.PrintSettingsPage = new QWidget;
  c_.TabControl->addTab(c_.LabelPage, QString());
  c_.TabControl->addTab(c_.PrintSettingsPage, QString());
  BuildLabelPage(c_.LabelPage);
  BuildPrintSettingsPage(c_.PrintSettingsPage);

  // Next and previous share one place, and previous starts hidden, so the first page shows only
  // next.
  c_.NextPageButton = AddButton(this, "ProjectWinButon6", "下一步(&N)", 230, 430, 126, 24);
  c_.PreviousPageButton = AddButton(this, "ProjectWinButon5", "上一步(&U)", 230, 430, 126, 24);
  c_.PreviousPageButton->hide();
  c_.OkButton = AddButton(this, "ProjectWinButon3", "确定(&O)", 390, 430, 126, 24);
  c_.ReturnButton = AddButton(this, "ProjectWinButon4", "返回(&R)", 652, 430, 126, 24);
  AddLine(this, 16, 416, 760, 1);
  // A hidden canvas that DrawLabelPreview passes along with the visible one.
  c_.LabelScratchCanvas = new platform::PreviewCanvas(this, 16, 16);
  c_.LabelScratchCanvas->hide();
  c_.ShapePictureCanvas = new platform::PreviewCanvas(this, 50, 20);
  c_.ShapePictureCanvas->hide();
}

void LabelDesignWindow::BuildLabelPage(QWidget* page) {
  using Spinner = DesignEdit::Spinner;
  using Input = DesignEdit::Input;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

  QGroupBox* items = AddCaptioned<QGroupBox>(page, "ProjectWinGroup6",
                              "请双击选择加入要打印的项目（默认打印全部项目；DEL键删除项目列中增加的项目）", 16, 15,
                              500, 200);
  c_.ItemNameList = new QListWidget(items);
  c_.ItemNameList->setGeometry(16, 22, 102, 140);
  c_.ItemNameList->setProperty("tag", QStringLiteral("Listtext"));
  // The built-in names fill the first kBuiltInItemCount positions, so user items follow them, as
  // RemoveItemRowsByName expects.
  for (int i = 0; i < kBuiltInItemCount; ++i) c_.ItemNameList->addItem(ToQString(BuiltInItemName(i)));
  c_.AddUserItemButton = AddButton(items, "ProjectWinButon7", "增加项目(&A)", 16, 162, 102, 22);
  c_.PrintItemList = new platform::ListView(items);
  c_.PrintItemList->setGeometry(118, 22, 366, 162);
  // Only column 0 gets the marker delegate.
  c_.PrintItemList->setItemDelegateForColumn(0, new MarkerColumnDelegate(c_.PrintItemList));
  // Columns come from kItemColumns in order, and cells 1 to 11 must match ItemCell.
  for (const ItemColumn& column : kItemColumns)
    c_.PrintItemList->AddColumn(Gbk(column.title), column.width, column.alignment);
  c_.ItemUpButton = new QToolButton(items);
  c_.ItemUpButton->setArrowType(Qt::UpArrow);
  c_.ItemUpButton->setGeometry(485, 22, 11, 17);
  c_.ItemDownButton = new QToolButton(items);
  c_.ItemDownButton->setArrowType(Qt::DownArrow);
  c_.ItemDownButton->setGeometry(485, 167, 11, 17);

  AddLabel(page, "ProjectWinLabel1", "项目：", 16, 221, 54, 20);
  // Read-only: the name comes from the selected row and is not typed here.
  c_.Listname = AddEdit(page, "*", 71, 221, 173, 20, Spinner::None, Input::ReadOnly);
  AddLabel(page, "ProjectWinLabel17", "文本行间距：", 250, 221, 120, 20, right);
  c_.Textlinespa = AddEdit(page, "0.00", 373, 221, 125, 20, Spinner::Reported, Input::Decimal);
  AddLabel(page, "ProjectWinLabel2", "起点坐标(X)：", 16, 247, 84, 20);
  c_.Xcoordinate = AddEdit(page, "0.00", 101, 247, 125, 20, Spinner::Reported, Input::Decimal);
  AddLabel(page, "ProjectWinLabel3", "起点坐标(Y)：", 250, 247, 120, 20, right);
  c_.Ycoordinate = AddEdit(page, "0.00", 373, 247, 125, 20, Spinner::Reported, Input::Decimal);
  AddLabel(page, "ProjectWinLabel15", "项目宽度(W)：", 16, 273, 84, 20);
  c_.Wcoordinate = AddEdit(page, "0.00", 101, 273, 125, 20, Spinner::Reported, Input::Decimal);
  AddLabel(page, "ProjectWinLabel16", "项目高度(H)：", 250, 273, 120, 20, right);
  c_.Hcoordinate = AddEdit(page, "0.00", 373, 273, 125, 20, Spinner::Reported, Input::Decimal);

  QGroupBox* font = AddCaptioned<QGroupBox>(page, "ProjectWinGroup7", "字体", 16, 294, 500, 70);
  AddLabel(font, "ProjectWinLabel5", "名称：", 8, 18, 44, 20, right);
  c_.FType = AddEdit(font, "Arial", 54, 18, 150, 20);
  AddLabel(font, "ProjectWinLabel6", "大小：", 206, 18, 44, 20, right);
  c_.FSize = AddEdit(font, "9", 252, 18, 50, 20, Spinner::None, Input::Integer);
  AddLabel(font, "ProjectWinLabel4", "粗细：", 304, 18, 44, 20, right);
  c_.FWeight = AddCombo(font, 350, 18, 140, 20);
  // Each weight entry keeps its value as combo data. ApplyItemFields stores that value, and
  // WeightEntryIndex matches it.
  for (const WeightEntry& entry : kWeightEntries) AddComboEntry(c_.FWeight, Gbk(entry.text), entry.value);
  AddLabel(font, "ProjectWinLabel7", "倾斜：", 8, 44, 44, 20, right);
  c_.FItalic = AddEdit(font, "0", 54, 44, 50, 20, Spinner::None, Input::Integer);
  AddLabel(font, "ProjectWinLabel8", "下划线：", 150, 44, 52, 20, right);
  c_.FUnline = AddEdit(font, "0", 204, 44, 50, 20, Spinner::None, Input::Integer);
  AddLabel(font, "ProjectWinLabel9", "删除线：", 296, 44, 52, 20, right);
  c_.FStrikeOut = AddEdit(font, "0", 350, 44, 50, 20, Spinner::None, Input::Integer);

  AddLine(page, 16, 372, 500, 1);
  AddLabel(page, "ProjectWinLabel10", "坐标单位：mm 字体单位：点(dot)", 16, 380, 210, 24);
  c_.FontButton = AddButton(page, "ProjectWinButon1", "字体", 230, 380, 90, 24);
  c_.ApplyItemButton = AddButton(page, "ProjectWinButon2", "设置当前项目", 326, 380, 190, 24);

  QGroupBox* size = AddCaptioned<QGroupBox>(page, "ProjectWinGroup1", "标签大小", 528, 15, 248, 68);
  QLabel* labelWidthCaption = AddLabel(size, "ProjectWinLabel24", "宽度(&W)：", 8, 16, 66, 20, right);
  c_.LabelWidthEdit = AddEdit(size, "", 76, 16, 96, 20);
  // The buddy lets the caption's mnemonic move focus to the width edit.
  labelWidthCaption->setBuddy(c_.LabelWidthEdit);
  AddLabel(size, "ProjectWinLabel25", "毫米(mm)", 176, 16, 64, 20);
  QLabel* labelHeightCaption = AddLabel(size, "ProjectWinLabel26", "高度(&H)：", 8, 38, 66, 20, right);
  c_.LabelHeightEdit = AddEdit(size, "", 76, 38, 96, 20);
  labelHeightCaption->setBuddy(c_.LabelHeightEdit);
  AddLabel(size, "ProjectWinLabel27", "毫米(mm)", 176, 38, 64, 20);

  QGroupBox* shape = AddCaptioned<QGroupBox>(page, "ProjectWinGroup2", "标签形状", 528, 88, 248, 68);
  c_.RectangleRadio = AddCaptioned<QRadioButton>(shape, nullptr, "", 10, 16, 72, 20);
  c_.EllipseRadio = AddCaptioned<QRadioButton>(shape, nullptr, "", 88, 16, 72, 20);
  c_.DiamondRadio = AddCaptioned<QRadioButton>(shape, nullptr, "", 166, 16, 72, 20);
  c_.RoundedRectangleRadio = AddCaptioned<QRadioButton>(shape, nullptr, "", 10, 38, 96, 20);
  // Grouped so that the four shapes exclude each other, apart from the page's other radios.
  GroupRadios(shape, {c_.RectangleRadio, c_.EllipseRadio, c_.DiamondRadio, c_.RoundedRectangleRadio});
  c_.CornerSizeCaption = AddLabel(shape, "ProjectWinLabel28", "圆角大小", 118, 38, 64, 20, right);
  c_.CornerSizeEdit = AddEdit(shape, "", 184, 38, 36, 20, Spinner::Automatic, Input::Integer);
  // The corner size spins from 1 to 350.
  c_.CornerSizeEdit->SetSpinnerRange(1, 350);
  // The corner size and its caption start hidden. SaveDesignSettings stores the size only while
  // the rounded rectangle is chosen.
  c_.CornerSizeCaption->hide();
  c_.CornerSizeEdit->hide();

  // The label preview sits right of the item controls, in its own frame.
  c_.LabelPreviewCanvas = AddPreviewCanvas(page, c_.LabelPreviewFrame, QRect(528, 160, 248, 208), QSize(232, 191));
  c_.LabelSizeCaption = AddLabel(page, "ProjectWinLabel11", "标签大小:", 528, 368, 248, 16);
  c_.PaperSizeCaption = AddLabel(page, "ProjectWinLabel12", "纸张大小:", 528, 384, 248, 16);
}

void LabelDesignWindow::BuildPrintSettingsPage(QWidget* page) {
  using Spinner = DesignEdit::Spinner;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

  c_.OrdinaryPrinterRadio = AddCaptioned<QRadioButton>(page, "ProjectWinRadio3", "普通打印机", 16, 15, 136, 20);
  c_.LabelMachineRadio = AddCaptioned<QRadioButton>(page, "ProjectWinRadio4", "标签打印机", 158, 15, 136, 20);
  // The two printer kinds exclude each other; SaveDesignSettings writes 0 or 1 for whichever is
  // checked.
  GroupRadios(page, {c_.OrdinaryPrinterRadio, c_.LabelMachineRadio});
  c_.DefaultPrinterCheckBox = AddCaptioned<QCheckBox>(page, "ProjectWinCheck7", "使用系统默认打印机", 410, 15, 200, 20);
  AddLine(page, 0, 37, 792, 2);

  c_.PaperGroup = AddPanel(page, 16, 44, 381, 45);
  QLabel* paperCaption = AddLabel(c_.PaperGroup, "ProjectWinLabel36", "纸张(&P)：", 0, 0, 64, 20, right);
  c_.PaperList = AddCombo(c_.PaperGroup, 66, 0, 202, 20);
  paperCaption->setBuddy(c_.PaperList);
  c_.PaperList->setInsertPolicy(QComboBox::NoInsert);
  // Each paper entry's data is its index in kPaperSizes.
  for (size_t i = 0; i < kPaperSizes.size(); ++i) AddComboEntry(c_.PaperList, kPaperSizes[i].name, static_cast<int>(i));
  QLabel* paperWidthCaption = AddLabel(c_.PaperGroup, "ProjectWinLabel35", "宽度(&W)：", 0, 24, 64, 20, right);
  c_.PaperWidthEdit = AddEdit(c_.PaperGroup, "", 66, 24, 56, 20);
  paperWidthCaption->setBuddy(c_.PaperWidthEdit);
  // Paper width and height start disabled.
  c_.PaperWidthEdit->setEnabled(false);
  AddLabel(c_.PaperGroup, "ProjectWinLabel34", "毫米(mm)", 126, 24, 60, 20);
  QLabel* paperHeightCaption = AddLabel(c_.PaperGroup, "ProjectWinLabel32", "高度(&H)：", 200, 24, 66, 20, right);
  c_.PaperHeightEdit = AddEdit(c_.PaperGroup, "", 268, 24, 56, 20);
  paperHeightCaption->setBuddy(c_.PaperHeightEdit);
  c_.PaperHeightEdit->setEnabled(false);
  AddLabel(c_.PaperGroup, "ProjectWinLabel33", "毫米(mm)", 326, 24, 55, 20);

  QWidget* barcode = AddPanel(page, 16, 92, 381, 44);
  c_.FlipCheckBox = AddCaptioned<QCheckBox>(barcode, "ProjectWinCheck1", "方向反转", 0, 0, 86, 20);
  AddLabel(barcode, "ProjectWinLabel37", "条形码类型：", 88, 0, 96, 20, right);
  c_.SymbologyList = AddCombo(barcode, 186, 0, 108, 20);
  c_.CheckDigitCheckBox = AddCaptioned<QCheckBox>(barcode, "ProjectWinCheck8", "自校验", 298, 0, 82, 20);
  AddLabel(barcode, "ProjectWinLabel29", "显示方式：", 0, 24, 64, 20, right);
  c_.RotationList = AddCombo(barcode, 66, 24, 56, 20);
  // The rotation entries carry 0 and 180 as data.
  AddComboEntry(c_.RotationList, "0.0", 0);
  AddComboEntry(c_.RotationList, "1.180", 180);
  AddLabel(barcode, "ProjectWinLabel30", "显示字符：", 124, 24, 66, 20, right);
  c_.ShowTextList = AddCombo(barcode, 192, 24, 56, 20);
  AddComboEntry(c_.ShowTextList, Gbk("0.真"), 0);
  AddComboEntry(c_.ShowTextList, Gbk("1.假"), 1);
  AddLabel(barcode, "ProjectWinLabel31", "字符位置：", 250, 24, 66, 20, right);
  c_.TextSideList = AddCombo(barcode, 318, 24, 63, 20);
  AddComboEntry(c_.TextSideList, Gbk("0.下方"), 0);
  AddComboEntry(c_.TextSideList, Gbk("1.上方"), 1);

  QGroupBox* orientation = AddCaptioned<QGroupBox>(page, "ProjectWinGroup3", "方向与行列", 16, 140, 381, 66);
  // The orientation radios show only a page picture and record no caption key.
  c_.PortraitRadio = AddCaptioned<QRadioButton>(orientation, nullptr, "", 16, 22, 56, 24);
  c_.PortraitRadio->setIcon(PagePicture(true));
  c_.PortraitRadio->setIconSize(QSize(24, 24));
  c_.LandscapeRadio = AddCaptioned<QRadioButton>(orientation, nullptr, "", 82, 22, 56, 24);
  c_.LandscapeRadio->setIcon(PagePicture(false));
  c_.LandscapeRadio->setIconSize(QSize(24, 24));
  GroupRadios(orientation, {c_.PortraitRadio, c_.LandscapeRadio});
  AddLabel(orientation, "ProjectWinLabel40", "行数：", 160, 16, 50, 18, right);
  // Rows and columns start at 1.
  c_.RowsEdit = AddEdit(orientation, "1", 212, 16, 30, 18, Spinner::Reported);
  AddLabel(orientation, "ProjectWinLabel41", "列数：", 160, 38, 50, 18, right);
  c_.ColumnsEdit = AddEdit(orientation, "1", 212, 38, 30, 18, Spinner::Reported);
  c_.AutoComputeCheckBox = AddCaptioned<QCheckBox>(orientation, "ProjectWinCheck6", "自动计算", 266, 26, 103, 18);

  QGroupBox* spacing = AddCaptioned<QGroupBox>(page, "ProjectWinGroup4", "间距与边距", 16, 210, 381, 88);
  // One row per spacing edit: its caption key and text, its unit caption key, where its edit
  // pointer goes, its default text and its edit's position.
  struct SpacingRow {
    const char* key;
    const char* caption;
    const char* unitKey;
    DesignEdit** edit;
    const char* text;
    int x, y;
  };
  const SpacingRow rows[] = {
      {"ProjectWinLabel42", "水平间距：", "ProjectWinLabel43", &c_.HorizontalGapEdit, "1.00", 76, 16},
      {"ProjectWinLabel44", "垂直间距：", "ProjectWinLabel45", &c_.VerticalGapEdit, "1.00", 261, 16},
      {"ProjectWinLabel46", "顶边边距：", "ProjectWinLabel47", &c_.TopMarginEdit, "1.00", 76, 38},
      {"ProjectWinLabel48", "左边边距：", "ProjectWinLabel49", &c_.LeftMarginEdit, "1.00", 261, 38},
      {"ProjectWinLabel18", "水平偏移：", "ProjectWinLabel38", &c_.XOffsetEdit, "0.00", 76, 60},
      {"ProjectWinLabel19", "垂直偏移：", "ProjectWinLabel39", &c_.YOffsetEdit, "0.00", 261, 60},
  };
  for (const SpacingRow& row : rows) {
    // The caption sits 70 pixels left of the edit and the unit 44 pixels right of it; x 76 puts
    // the caption at 6 and the unit at 120.
    AddLabel(spacing, row.key, row.caption, row.x - 70, row.y, 68, 18, right);
    *row.edit = AddEdit(spacing, row.text, row.x, row.y, 40, 18, Spinner::Reported);
    AddLabel(spacing, row.unitKey, "毫米(mm)", row.x + 44, row.y, 60, 18);
  }

  QGroupBox* order = AddCaptioned<QGroupBox>(page, "ProjectWinGroup5", "标签顺序", 16, 302, 381, 88);
  AddLabel(order, "ProjectWinLabel50", "起始位置：", 10, 16, 81, 18, right);
  c_.StartPositionEdit = AddEdit(order, "1", 93, 16, 40, 18, Spinner::Reported);
  AddLabel(order, "ProjectWinLabel51", "排列顺序：", 10, 38, 81, 18, right);
  c_.RowOrderRadio = AddCaptioned<QRadioButton>(order, "ProjectWinRadio1", "水平方向", 93, 38, 82, 18);
  c_.ColumnOrderRadio = AddCaptioned<QRadioButton>(order, "ProjectWinRadio2", "垂直方向", 93, 59, 82, 18);
  GroupRadios(order, {c_.RowOrderRadio, c_.ColumnOrderRadio});
  c_.MirrorCheckBox = AddCaptioned<QCheckBox>(order, "ProjectWinCheck2", "镜像位置", 188, 16, 122, 18);
  c_.BorderCheckBox = AddCaptioned<QCheckBox>(order, "ProjectWinCheck3", "打印边框", 188, 38, 88, 18);
  c_.CutLinesCheckBox = AddCaptioned<QCheckBox>(order, "ProjectWinCheck4", "打印裁切线", 188, 59, 88, 18);
  c_.CutPointsCheckBox = AddCaptioned<QCheckBox>(order, "ProjectWinCheck5", "打印裁切点", 283, 59, 88, 18);

  // A plain label under the settings groups, with no caption key.
  c_.SymbologyDescription = new QLabel(page);
  c_.SymbologyDescription->setGeometry(16, 395, 381, 16);

  // The layout preview fills the right side of the settings page.
  c_.LayoutPreviewCanvas = AddPreviewCanvas(page, c_.LayoutPreviewFrame, QRect(410, 44, 366, 315), QSize(350, 299));
  c_.SettingsLabelSizeCaption = AddLabel(page, "ProjectWinLabel13", "标签大小：", 410, 359, 366, 16);
  c_.SettingsPaperSizeCaption = AddLabel(page, "ProjectWinLabel14", "纸张大小：", 410, 375, 366, 16);

  // The label printer's own settings; kept, never shown.
  AddLabel(page, "ProjectWinLabel23", "打印端口：", 410, 395, 60, 16)->hide();
  // Data values 1 to 6 follow the six ports in order. SaveDesignSettings writes the selected data
  // value.
  c_.PortList = AddCombo(page, 472, 395, 80, 16);
  for (int port = 0; port < 6; ++port) {
    static const char* const kPorts[] = {"LPT1：", "LPT2：", "LPT3：", "COM1：", "COM2：", "COM3："};
    AddComboEntry(c_.PortList, Gbk(kPorts[port]), port + 1);
  }
  c_.PortList->hide();
  // Placed at x -100, off the page, as well as hidden.
  AddLabel(page, "ProjectWinLabel22", "动态库：", -100, 395, 60, 16)->hide();
  c_.PrinterLanguageList = AddCombo(page, -100, 395, 60, 16);
  // SaveDesignSettings stores the chosen entry's text, not its data.
  AddComboEntry(c_.PrinterLanguageList, "PPLA", 0);
  AddComboEntry(c_.PrinterLanguageList, "PPLB", 1);
  c_.PrinterLanguageList->hide();
  AddLabel(page, "ProjectWinLabel21", "打印速度：", -100, 395, 60, 16)->hide();
  c_.SpeedEdit = AddEdit(page, "", -100, 395, 40, 16, Spinner::Automatic);
  // Speed spins from 0 to 7.
  c_.SpeedEdit->SetSpinnerRange(0, 7);
  c_.SpeedEdit->hide();
  AddLabel(page, "ProjectWinLabel20", "打印浓度：", -100, 395, 60, 16)->hide();
  c_.DarknessEdit = AddEdit(page, "", -100, 395, 40, 16, Spinner::Automatic);
  // Darkness spins from 0 to 15.
  c_.DarknessEdit->SetSpinnerRange(0, 15);
  c_.DarknessEdit->hide();
}

}  // namespace label
