// The label design window: the print items of the label (which goods fields
// print where, in which font), the label size and shape on its label page;
// printer kind, paper, barcode options and the arrangement of labels on the
// page on its print-settings page. It reads Settings.ini when it opens and
// writes it only on OK; adding or deleting a user item changes the goods
// database and Settings.ini at once.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "label/design_controls.h"
#include "label/layout_preview.h"
#include "label/user_items.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace platform {
class DatabaseConnection;
class ListView;
class PreviewCanvas;
}  // namespace platform

namespace label {

struct SettingKey;

// Every control of the window by its name. The window owns them.
struct DesignControls {
  QTabWidget* TabControl = nullptr;
  QWidget* LabelPage = nullptr;
  QWidget* PrintSettingsPage = nullptr;
  QPushButton* NextPageButton = nullptr;
  QPushButton* PreviousPageButton = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* ReturnButton = nullptr;

  // Label page: the item lists and the fields of the current item.
  QListWidget* ItemNameList = nullptr;
  QPushButton* AddUserItemButton = nullptr;
  platform::ListView* PrintItemList = nullptr;
  QToolButton* ItemUpButton = nullptr;
  QToolButton* ItemDownButton = nullptr;
  DesignEdit* Listname = nullptr;
  DesignEdit* Textlinespa = nullptr;
  DesignEdit* Xcoordinate = nullptr;
  DesignEdit* Ycoordinate = nullptr;
  DesignEdit* Wcoordinate = nullptr;
  DesignEdit* Hcoordinate = nullptr;
  DesignEdit* FType = nullptr;
  DesignEdit* FSize = nullptr;
  QComboBox* FWeight = nullptr;
  DesignEdit* FItalic = nullptr;
  DesignEdit* FUnline = nullptr;
  DesignEdit* FStrikeOut = nullptr;
  QPushButton* FontButton = nullptr;
  QPushButton* ApplyItemButton = nullptr;

  // Label page: size, shape and the label preview.
  DesignEdit* LabelWidthEdit = nullptr;
  DesignEdit* LabelHeightEdit = nullptr;
  QRadioButton* RectangleRadio = nullptr;
  QRadioButton* EllipseRadio = nullptr;
  QRadioButton* DiamondRadio = nullptr;
  QRadioButton* RoundedRectangleRadio = nullptr;
  QLabel* CornerSizeCaption = nullptr;
  DesignEdit* CornerSizeEdit = nullptr;
  QFrame* LabelPreviewFrame = nullptr;
  platform::PreviewCanvas* LabelPreviewCanvas = nullptr;
  // Hidden: the label is drawn here first; it also converts the corner size.
  platform::PreviewCanvas* LabelScratchCanvas = nullptr;
  // Hidden: the shape radios' pictures are drawn here.
  platform::PreviewCanvas* ShapePictureCanvas = nullptr;
  QLabel* LabelSizeCaption = nullptr;
  QLabel* PaperSizeCaption = nullptr;

  // Print-settings page.
  QRadioButton* OrdinaryPrinterRadio = nullptr;
  QRadioButton* LabelMachineRadio = nullptr;
  QCheckBox* DefaultPrinterCheckBox = nullptr;
  QWidget* PaperGroup = nullptr;
  QComboBox* PaperList = nullptr;
  DesignEdit* PaperWidthEdit = nullptr;
  DesignEdit* PaperHeightEdit = nullptr;
  QCheckBox* FlipCheckBox = nullptr;
  QComboBox* SymbologyList = nullptr;
  QCheckBox* CheckDigitCheckBox = nullptr;
  QComboBox* RotationList = nullptr;
  QComboBox* ShowTextList = nullptr;
  QComboBox* TextSideList = nullptr;
  QRadioButton* PortraitRadio = nullptr;
  QRadioButton* LandscapeRadio = nullptr;
  DesignEdit* RowsEdit = nullptr;
  DesignEdit* ColumnsEdit = nullptr;
  QCheckBox* AutoComputeCheckBox = nullptr;
  DesignEdit* HorizontalGapEdit = nullptr;
  DesignEdit* VerticalGapEdit = nullptr;
  DesignEdit* TopMarginEdit = nullptr;
  DesignEdit* LeftMarginEdit = nullptr;
  DesignEdit* XOffsetEdit = nullptr;
  DesignEdit* YOffsetEdit = nullptr;
  DesignEdit* StartPositionEdit = nullptr;
  QRadioButton* RowOrderRadio = nullptr;
  QRadioButton* ColumnOrderRadio = nullptr;
  QCheckBox* MirrorCheckBox = nullptr;
  QCheckBox* BorderCheckBox = nullptr;
  QCheckBox* CutLinesCheckBox = nullptr;
  QCheckBox* CutPointsCheckBox = nullptr;
  QLabel* SymbologyDescription = nullptr;
  QFrame* LayoutPreviewFrame = nullptr;
  platform::PreviewCanvas* LayoutPreviewCanvas = nullptr;
  QLabel* SettingsLabelSizeCaption = nullptr;
  QLabel* SettingsPaperSizeCaption = nullptr;

  // Kept for label printers the program does not drive; never shown.
  QComboBox* PortList = nullptr;
  QComboBox* PrinterLanguageList = nullptr;
  DesignEdit* SpeedEdit = nullptr;
  DesignEdit* DarknessEdit = nullptr;
};

class LabelDesignWindow : public QDialog {
  Q_OBJECT

 public:
  // Builds the window and fills it from Settings.ini and LabelSettings.
  explicit LabelDesignWindow(QWidget* parent = nullptr);
  ~LabelDesignWindow() override;

  const DesignControls& Controls() const { return c_; }

  // Creation.
  void TranslateDesignWindow();
  void FillLabelSettingsControls();
  void FillSymbologyList(QComboBox* combo, int selected);
  void ShowCornerSizeField(bool show);
  void DrawShapePictures();
  void FillLayoutControls();

  // Print-settings page and edit handlers.
  // Rows or columns below 1 become 1, with a warning unless told not to.
  void RecomputeRowsColumns(bool computeRows, bool computeColumns, bool warn = true);
  void OnPaperSizeSelected();
  void SelectOrdinaryPrinter();
  void SelectLabelMachine();
  void CommitLabelWidth();
  void CommitLabelHeight();
  void CommitPaperWidth();
  void CommitPaperHeight();
  void UpdateSizeCaptions();
  void ShowNextPage();
  void ShowPreviousPage();
  void ShowSymbologyDescription();

  // Print item list editing.
  void AddItemFromNames();
  bool ItemRowExists(const std::string& name, int itemNumber);
  void LoadItemFields();
  static int WeightEntryIndex(const std::string& text);
  void ApplyItemFields();
  void MoveItemRow(int row, bool up);
  void DeleteItemRow();
  void ChooseItemFont();

  // User items.
  void AddUserItem();
  bool ListBoxHasItem(const std::string& text, QListWidget* list);
  void DeleteUserItem(int keyCode);
  void RemoveItemRowsByName(const std::string& name);

  // OK: stores the window's settings and the item list, then closes.
  void SaveDesignSettings();

  // Redraw the two previews from the controls.
  void DrawLabelPreview();
  void DrawLayoutPreview();
  // What the layout preview reads from the controls.
  LayoutPreviewInput LayoutPreviewControls() const;
  // The items that run past the label's edges as the label preview shows
  // them, drawn as the print draws them.
  std::vector<ItemOverrun> ItemsOffLabel() const;
  // The barcode sample the label preview draws, and whether the chosen
  // symbology encodes it as the print would.
  PreviewBarcode PreviewBarcodeSample() const;
  // How often each preview was redrawn (tests).
  int LabelPreviewDraws() const { return labelPreviewDraws_; }
  int LayoutPreviewDraws() const { return layoutPreviewDraws_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Caption {
    QWidget* widget;
    const char* key;
  };
  enum class SpinRule { Decimal, Offset, Count };

  void OnDesignWindowCreated();
  // Gives every translated caption the width its text needs, and every edit
  // the width of each text the window gives it.
  void FitCaptionsToTexts();
  void FitShapeRadios();
  void BuildWindow();
  void BuildLabelPage(QWidget* page);
  void BuildPrintSettingsPage(QWidget* page);
  void ConnectHandlers();
  void ConnectItemHandlers();
  void ConnectSizeEdit(DesignEdit* edit, void (LabelDesignWindow::*commit)());
  // Focus sets and clears the edit's mark; a text change acts only while it
  // is set, Enter always.
  void ConnectMarkedEdit(DesignEdit* edit, const std::function<void()>& onChange,
                         const std::function<void()>& onEnter);
  void ConnectMarkedSpinner(DesignEdit* edit, SpinRule rule);
  // Runs onSelected when a click selects the radio.
  void ConnectRadio(QRadioButton* radio, const std::function<void()>& onSelected);
  // A margin typed below 0 is refused with a message and set to 0.
  void RefuseNegativeMargin(DesignEdit* edit);
  // A margin that alone pushes every label off the paper is refused with a
  // message and set to 0.
  void RefuseMarginOffPaper(DesignEdit* edit);
  // A start position beyond the labels of one page is refused with a
  // message and set to 1; true when it was.
  bool RefuseStartBeyondPage();
  void ApplySpinRule(DesignEdit* edit, int step, SpinRule rule);
  // A committed size; paperCopy is the paper edit a label size is copied
  // to for a label printer (nullptr for the paper sizes themselves).
  void CommitSize(DesignEdit* edit, DesignEdit* paperCopy);
  void EnableCutMarks();
  void SetPaperListEditable(bool editable);
  void UpdateSymbologyDescription();
  // RecomputeRowsColumns(true, true), the start position checked against
  // the page, then the layout preview.
  void RecomputeLayout();
  // The label preview, then the layout preview.
  void RedrawBothPreviews();

  // Control factories; each caption registers its translation key (none
  // for a null key).
  template <class Widget>
  Widget* AddCaptioned(QWidget* parent, const char* key, const char* caption, int x, int y, int w, int h);
  QLabel* AddLabel(QWidget* parent, const char* key, const char* caption, int x, int y, int w, int h,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
  QPushButton* AddButton(QWidget* parent, const char* key, const char* caption, int x, int y, int w, int h);
  DesignEdit* AddEdit(QWidget* parent, const char* text, int x, int y, int w, int h,
                      DesignEdit::Spinner spinner = DesignEdit::Spinner::None,
                      DesignEdit::Input input = DesignEdit::Input::Any);

  // The corner size edit works in screen pixels, the settings in 0.01 mm.
  int ConvertScreenLength(int length, bool toPixels) const;
  // The stored corner size and offsets as the window shows them: pixels and
  // tenths of a millimetre.
  std::string ShownCornerSize() const;
  // The rows that fit the paper as the controls show it: what the job
  // prints while no rows are stored.
  int32_t ShownFittingRows() const;
  static std::string ShownOffset(const SettingKey& key);
  // The offset OK stores for the edit, in printer dots: the stored text
  // while the edit shows it unchanged, else the tenths of a millimetre
  // typed.
  static std::string OffsetToStore(const SettingKey& key, const DesignEdit* edit);
  // Typed rows and columns that the window cut to what a label larger than
  // the paper lays out: the text before the cut and the one shown.
  struct CountCut {
    std::string typed, shown;
  };
  CountCut rowsCut_, columnsCut_;
  // The count OK stores for the edit: the stored text while the edit shows
  // the window's own cut of it, else the edit's text.
  static std::string CountToStore(const SettingKey& key, const DesignEdit* edit, const CountCut& cut);

  // Tells the user that Settings.ini could not be written.
  void ReportFailedSettingsWrite();
  // The closing message of adding or deleting a user item.
  void ReportColumnChange(ColumnChange change, const std::string& heading, const std::string& name);

  // The text of the ItemNameList entry at position (item number position + 1)
  // and the number of entries.
  std::string ItemName(int position) const;
  int ItemNameCount() const;
  int NameColumn();
  // True (after telling the user) when a text cannot stand in the
  // comma-separated item record.
  bool RefuseComma(const std::string& text);

  DesignControls c_;
  std::vector<Caption> captions_;
  // A row was deleted since the list was loaded or stored: an empty list
  // at OK is then the user's doing.
  bool itemRowsDeleted_ = false;
  int labelPreviewDraws_ = 0;
  int layoutPreviewDraws_ = 0;
};

}  // namespace label
