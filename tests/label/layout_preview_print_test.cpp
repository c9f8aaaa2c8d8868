// The layout preview of the design window shows the slots the print job
// prints: the same rectangles on the page, for layouts whose rows, columns,
// margins or offsets would put labels off the paper, and for label printers.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <sstream>

#include "label/layout_preview.h"
#include "label/print_job.h"
#include "label_design_fixture.h"
#include "label_test_fixture.h"
#include "platform/preview_canvas.h"
#include "support/readback.h"
#include "support/recording_print_target.h"

namespace labeltest {
namespace {

// A rectangle as "left top right bottom", its corners in order.
std::string Rect(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  std::ostringstream out;
  out << std::min(x1, x2) << " " << std::min(y1, y2) << " " << std::max(x1, x2) << " " << std::max(y1, y2);
  return out.str();
}

class LayoutPreviewPrintTest : public LabelDesignTest {
 protected:
  // Settings.ini: the label and layout lines given, outlines printed, no
  // printer dialog and, unless given, no item, so the job draws each label
  // as its outline.
  void WriteLayout(const std::vector<std::string>& labelLines, const std::vector<std::string>& stelvaneLines = {},
                   const std::vector<std::string>& itemLines = {"Listtext="}) {
    std::vector<std::string> lines = {"[Labelparameter]"};
    lines.insert(lines.end(), labelLines.begin(), labelLines.end());
    for (const char* line : {"PrinBorder=1", "SelectPrinter=0", "[ListPrinterSettings]"}) lines.push_back(line);
    lines.insert(lines.end(), itemLines.begin(), itemLines.end());
    lines.push_back("[StelvaneSettings]");
    lines.insert(lines.end(), stelvaneLines.begin(), stelvaneLines.end());
    WriteSettings(lines);
  }

  // The slots the design window's layout preview shows.
  std::vector<std::string> PreviewSlots() {
    std::vector<std::string> rects;
    for (const label::LabelSlot& slot : label::PlanLayoutPreview(window_->LayoutPreviewControls()).shown)
      rects.push_back(Rect(slot.x1, slot.y1, slot.x2, slot.y2));
    return rects;
  }

  // The label outlines the print job draws on its first page, for more
  // labels than a page holds; messages other than the closing one.
  std::vector<std::string> PrintedSlots(std::vector<std::string>* warnings = nullptr) {
    platform::ListView list;
    AddPrintListColumns(list);
    // The barcode the preview shows as its sample, so both draw alike.
    AddPrintRow(list, {"A", "500", true, "6926652385187", "1", "0"});
    testsupport::RecordingPrintTarget target;
    TakeMessages();
    label::PrintLabels(target, list, nullptr, label::ProgramLabelSettings());
    std::vector<std::string> rects;
    for (const std::string& line : target.lines) {
      if (line == "page") break;
      if (line.rfind("rect ", 0) == 0) rects.push_back(line.substr(5));
    }
    std::vector<std::string> messages = TakeMessages();
    if (warnings) *warnings = std::vector<std::string>(messages.begin(), messages.end() - (messages.empty() ? 0 : 1));
    return rects;
  }
};

TEST_F(LayoutPreviewPrintTest, ThePreviewShowsTheSlotsTheJobPrints) {
  struct Case {
    const char* name;
    std::vector<std::string> label;
    std::vector<std::string> stelvane;
    size_t count;  // slots on the first page
    std::vector<std::string> items = {"Listtext="};
  };
  const std::vector<std::string> barcodeItem = {"Listtext=Dalitxt2", "Dalitxt2=条码,5,5,30,15,DejaVu Sans,10,0,0,0,400"};
  const std::vector<std::string> a4 = {"paperwi=210.00", "paperhi=297.00", "patype=5"};
  const auto with = [&a4](std::vector<std::string> lines) {
    lines.insert(lines.end(), a4.begin(), a4.end());
    return lines;
  };
  const Case cases[] = {
      // 12 x 5 typed for 70 x 32 mm labels: 9 rows of 3 lie on A4.
      {"typed_12x5", with({"lawidth=70.00", "lahight=32.00", "Autosuan=0", "Rowsnum=12", "Pouto=5", "PitchLevel=0.00",
                           "VerticSpac=0.00", "TopSpac=0.50", "LeftSpac=0.00"}),
       {},
       27},
      // A label printer prints one label a page, whatever rows and columns say.
      {"label_printer_typed_3x2",
       {"printype=1", "lawidth=40.00", "lahight=25.00", "paperwi=40.00", "paperhi=25.00", "Autosuan=0", "Rowsnum=2",
        "Pouto=3", "PitchLevel=0.00", "VerticSpac=0.00", "TopSpac=0.00", "LeftSpac=0.00"},
       {},
       1},
      // 80 dots, 10 mm to the right: the third column would leave the paper.
      {"offset_80_dots", with({"lawidth=65.00", "lahight=40.00", "PitchLevel=5.00", "VerticSpac=5.00",
                               "TopSpac=10.00", "LeftSpac=5.00"}),
       {"xoffset=80"},
       12},
      // Mirrored from 10 mm beyond the right edge: the first column is off.
      {"mirror_left_minus_10", with({"lawidth=60.00", "lahight=40.00", "PitchLevel=5.00", "VerticSpac=5.00",
                                     "TopSpac=10.00", "LeftSpac=-10.00", "MirrorLoc=1"}),
       {},
       12},
      // Landscape, column by column from slot 3, moved 5 mm up: the first
      // row is off; 3 rows of 3 fit, 2 rows stay.
      {"landscape_columns_up", with({"lawidth=90.00", "lahight=55.00", "PaperDirec=1", "OrderSun=1", "StartPosit=3"}),
       {"yoffset=-40"},
       4},
      // A label printer's page is the label: any offset moves a label
      // without items off it; one whose items stay on the page prints.
      {"label_printer_offset",
       {"printype=1", "lawidth=40.00", "lahight=25.00", "paperwi=40.00", "paperhi=25.00"},
       {"xoffset=8"},
       0},
      {"label_printer_offset_with_items",
       {"printype=1", "lawidth=40.00", "lahight=25.00", "paperwi=40.00", "paperhi=25.00"},
       {"xoffset=10", "yoffset=-8"},
       1,
       barcodeItem},
      // 8 mm: the bars, which end 2 mm before their box, leave the page.
      {"label_printer_offset_items_off",
       {"printype=1", "lawidth=40.00", "lahight=25.00", "paperwi=40.00", "paperhi=25.00"},
       {"xoffset=64"},
       0,
       barcodeItem},
      // The third column's items end 2 mm before its edge: a 1 mm offset keeps it.
      {"three_columns_edge_to_edge_offset",
       with({"lawidth=70.00", "lahight=37.00", "PitchLevel=0.00", "VerticSpac=0.00", "TopSpac=0.50",
             "LeftSpac=0.00"}),
       {"xoffset=8"},
       24,
       {"Listtext=Dalitxt1,Dalitxt2", "Dalitxt1=品名,3.00,2.50,64.00,6.00,DejaVu Sans,12,0,0,0,700",
        "Dalitxt2=条码,28.00,9.50,40.00,26.00,DejaVu Sans,8,0,0,0,400"}},
      {"offset_3e12", with({"lawidth=65.00", "lahight=40.00"}), {"xoffset=2400000000000"}, 0},
      {"defaults", with({}), {}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLayout(c.label, c.stelvane, c.items);
    Open();
    TakeMessages();
    const std::vector<std::string> shown = PreviewSlots();
    C().TabControl->setCurrentIndex(1);
    testsupport::SaveForInspection(C().LayoutPreviewCanvas->Picture(), std::string("layout_preview_") + c.name);
    window_.reset();
    EXPECT_EQ(shown.size(), c.count);
    EXPECT_EQ(PrintedSlots(), shown);
  }
}

TEST_F(LayoutPreviewPrintTest, WhatThePreviewShowsBeforeOkIsWhatPrintsAfterIt) {
  WriteLayout({"lawidth=65.00", "lahight=40.00", "paperwi=210.00", "paperhi=297.00", "PitchLevel=5.00",
               "VerticSpac=5.00", "TopSpac=10.00", "LeftSpac=5.00"});
  Open();
  const size_t before = PreviewSlots().size();
  EXPECT_EQ(before, 18u);
  // 100 tenths of a millimetre: 80 dots.
  Type(C().XOffsetEdit, "100");
  EXPECT_EQ(PreviewSlots().size(), 12u);
  // Mirrored, the offset pushes the first column past the right edge.
  C().MirrorCheckBox->click();
  const std::vector<std::string> mirrored = PreviewSlots();
  ASSERT_EQ(mirrored.size(), 12u);
  EXPECT_EQ(mirrored[0], "8000 1000 14500 5000");
  C().AutoComputeCheckBox->click();
  Type(C().RowsEdit, "12");
  Type(C().ColumnsEdit, "5");
  const std::vector<std::string> shown = PreviewSlots();
  EXPECT_EQ(shown, mirrored);
  C().OkButton->click();
  ASSERT_FALSE(window_->isVisible());
  EXPECT_EQ(Setting("StelvaneSettings", "xoffset"), "80");
  std::vector<std::string> warnings;
  EXPECT_EQ(PrintedSlots(&warnings), shown);
  EXPECT_EQ(warnings, std::vector<std::string>{"设置的行数或列数超出了纸张，本次只打印纸张上排得下的行和列： 6 x 2"});
}

}  // namespace
}  // namespace labeltest
