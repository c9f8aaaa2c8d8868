// The settings the print job reads from Settings.ini at every print.
#pragma once

#include <cstdint>
#include <string>

#include "label/label_settings.h"
#include "platform/dialogs.h"

namespace label {

// Border kinds.
enum BorderKind : int32_t { BorderNone = 0, BorderOutline = 1, BorderCutLines = 2, BorderCutPoints = 3 };

// The settings the job reads from Settings.ini at every print; lengths in mm.
struct PrintJobSettings {
  bool upright = true;  // false turns the page content by 180 degrees
  float xOffset = 0;    // whole printer dots of 0.125 mm, in mm
  float yOffset = 0;
  bool barcodeTurned = false;  // barcmode 1: the barcode at 180 degrees
  int32_t symbology = 12;
  bool showBarcodeText = true;
  bool barcodeTextAbove = false;
  bool addCheckDigit = true;
  int32_t orientation = 0;  // 0 portrait, 1 landscape
  int32_t fallbackQuantity = 10;
  int32_t columns = 1;
  float horizontalGap = 0;
  float verticalGap = 0;
  float topMargin = 0;
  float leftMargin = 0;
  int32_t startPosition = 1;
  bool rowOrder = true;  // slots filled row by row, else column by column
  bool mirror = false;   // columns laid out from the right paper edge leftwards
  int32_t border = BorderNone;
  float lineSpacing = 0;
  int32_t shape = 0;       // of the label outline
  int32_t cornerSize = 0;  // 0.01 mm
};

// Reads the job settings and refreshes the stored fields of settings (paper,
// label size, shape, corner size, auto-compute, printer dialog).
PrintJobSettings ReadPrintJobSettings(LabelSettings& settings);

// The printer dialog's texts, through the language file.
platform::PrinterDialogTexts PrinterDialogTexts();

// A stored print offset in printer dots, as the job moves the labels: whole
// dots of 0.125 mm, in mm.
float OffsetMillimetres(const std::string& storedDots);

}  // namespace label
