// Where an item's ink goes, as the extent surface keeps it, is where the
// painter puts it: the same drawing on an image and on the extent surface
// of its resolution, compared pixel for pixel; and a label's items are
// named with the edges their ink crosses.
#include <gtest/gtest.h>

#include <QImage>

#include "label/label_extents.h"
#include "label/print_slot.h"
#include "platform/extent_surface.h"
#include "platform/painter_surface.h"
#include "platform/text.h"

namespace {

using label::PrintItem;
using label::PrintJobSettings;
using platform::Gbk;

constexpr double kDpi = 300;

PrintItem Item(int number, const char* name, float x, float y, float w, float h, const char* font, int size,
               int weight = 400, int italic = 0) {
  PrintItem item;
  item.Number = number;
  item.DisplayName = Gbk(name);
  item.X = x, item.Y = y, item.Width = w, item.Height = h;
  item.FontName = font;
  item.FontSize = size;
  item.Weight = weight;
  item.Italic = italic;
  return item;
}

// The dark pixels' bounds, right and bottom just past them; null when none.
QRect Ink(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST(LabelExtents, TheExtentSurfaceKeepsWhereThePainterPutsTheInk) {
  struct Case {
    const char* name;
    PrintItem item;
    std::string text;  // GBK
    bool upright = true;
    bool barcodeTurned = false;
    bool textAbove = false;
    int32_t symbology = 12;
  };
  const Case cases[] = {
      {"ean13", Item(2, "条码", 5, 5, 50, 25, "DejaVu Sans", 10), "6949428595757"},
      {"ean13_turned_page", Item(2, "条码", 5, 5, 50, 25, "DejaVu Sans", 10), "6949428595757", false},
      {"ean13_text_above_at_180", Item(2, "条码", 5, 5, 50, 25, "DejaVu Sans", 10), "6949428595757", true, true, true},
      {"code128", Item(2, "条码", 3, 4, 40, 15, "DejaVu Sans", 8), "ABC-123 xyz", true, false, false, 8},
      {"name_bold", Item(1, "品名", 2, 3, 30, 6, "WenQuanYi Zen Hei", 12, 700), Gbk("矿泉水 jyg")},
      {"name_wrapped_turned", Item(1, "品名", 2, 3, 12, 6, "DejaVu Sans", 10, 700, 1), "Wide words wrap", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintJobSettings job;
    job.upright = c.upright;
    job.barcodeTurned = c.barcodeTurned;
    job.barcodeTextAbove = c.textAbove;
    job.symbology = c.symbology;
    // A page of 70 x 50 mm with the label 5 mm in from its corner.
    platform::ImageSurface image(static_cast<int>(70 / 25.4 * kDpi), static_cast<int>(50 / 25.4 * kDpi), kDpi);
    platform::ExtentSurface extent(kDpi);
    for (platform::ShapeSurface* surface : {static_cast<platform::ShapeSurface*>(&image),
                                            static_cast<platform::ShapeSurface*>(&extent)}) {
      label::SlotContext context;
      context.surface = surface;
      context.job = &job;
      context.pageWidth = 7000;
      context.pageHeight = 5000;
      label::DrawLabelItem(context, c.item, c.text, 500, 500);
    }
    const QRect ink = Ink(image.Image());
    ASSERT_FALSE(ink.isNull());
    const platform::ExtentSurface::Extent& kept = extent.Drawn();
    ASSERT_FALSE(kept.empty);
    // Glyph edges fall within a pixel of their outlines.
    EXPECT_NEAR(kept.left, ink.left(), 1.0);
    EXPECT_NEAR(kept.top, ink.top(), 1.0);
    EXPECT_NEAR(kept.right, ink.right() + 1, 1.0);
    EXPECT_NEAR(kept.bottom, ink.bottom() + 1, 1.0);
  }
}

TEST(LabelExtents, ItemsAreNamedWithEveryEdgeTheirInkCrosses) {
  PrintJobSettings job;
  label::LabelExtents extents(60, 40, job);
  const std::vector<PrintItem> items = {
      Item(2, "条码", 30, 20, 50, 25, "DejaVu Sans", 10), Item(1, "品名", -3, -2, 70, 6, "DejaVu Sans", 12),
      Item(4, "价格", 2, 2, 30, 6, "DejaVu Sans", 12)};
  extents.Measure(items[0], "6949428595757");
  extents.Measure(items[1], "Name");
  extents.Measure(items[2], "5.45");
  // A longer name of the same item, wrapped in its box, crosses the right edge too.
  extents.Measure(items[1], std::string(40, 'W'));
  const std::vector<label::ItemOverrun> expected = {
      {Gbk("条码"), label::EdgeRight | label::EdgeBottom},
      {Gbk("品名"), label::EdgeLeft | label::EdgeTop | label::EdgeRight}};
  EXPECT_EQ(extents.Overruns(), expected);
  EXPECT_EQ(label::OverrunLines(extents.Overruns()), Gbk("\r\n条码：右边、底边\r\n品名：左边、右边、顶边"));
  // What was drawn, cut to the label.
  const std::vector<label::PrintedBox> drawn = extents.Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].left, 0);
  EXPECT_EQ(drawn[0].top, 0);
  EXPECT_EQ(drawn[0].right, 60);
  EXPECT_EQ(drawn[0].bottom, 40);
}

TEST(LabelExtents, InkWithinATenthOfAMillimetreOfTheEdgeIsOnTheLabel) {
  // Text written at the label's very corner: the first glyph of 矿泉水 reaches
  // a few hundredths of a millimetre left of its point, a "j" a third of one.
  PrintJobSettings job;
  label::LabelExtents extents(40, 20, job);
  const PrintItem corner = Item(1, "品名", 0, 0, 40, 6, "WenQuanYi Zen Hei", 12, 700);
  extents.Measure(corner, Gbk("矿泉水"));
  EXPECT_TRUE(extents.Overruns().empty());
  extents.Measure(corner, "jyg");
  EXPECT_EQ(extents.Overruns(), (std::vector<label::ItemOverrun>{{Gbk("品名"), label::EdgeLeft}}));
}

// EAN-13 symbols of digits alone are measured from one drawing per count of
// digits: what they give is what drawing each symbol gives. With the check
// digit worked out again (the same symbol for a number whose check digit is
// right) the measure draws every symbol.
TEST(LabelExtents, DigitSymbolsMeasureAsDrawingEachOne) {
  struct Case {
    const char* what;
    bool upright, turned, text, above;
    float labelWidth, labelHeight;
  };
  const Case cases[] = {
      {"upright, text below", true, false, true, false, 60, 40},
      {"turned barcode, text above", true, true, true, true, 60, 40},
      {"turned page", false, false, true, false, 60, 40},
      {"no text", true, false, false, false, 60, 40},
      {"past the right and bottom edges", true, false, true, false, 44, 27},
  };
  // The first count of digits lays out the symbol with narrow glyphs.
  const char* const data[] = {"1111111111116", "8808808808802", "4747474747470", "6949428595702", "0"};
  const PrintItem barcode = Item(2, "条码", 6, 4, 40, 24, "DejaVu Sans", 10);
  for (const Case& c : cases) {
    PrintJobSettings job;
    job.upright = c.upright;
    job.barcodeTurned = c.turned;
    job.showBarcodeText = c.text;
    job.barcodeTextAbove = c.above;
    job.addCheckDigit = false;
    for (const char* d : data) {
      SCOPED_TRACE(std::string(c.what) + " " + d);
      PrintJobSettings everyOne = job;
      everyOne.addCheckDigit = true;
      label::LabelExtents fast(c.labelWidth, c.labelHeight, job), drawn(c.labelWidth, c.labelHeight, everyOne);
      fast.Measure(barcode, data[0]);
      fast.Measure(barcode, d);
      drawn.Measure(barcode, data[0]);
      drawn.Measure(barcode, d);
      EXPECT_EQ(fast.Overruns(), drawn.Overruns());
      const std::vector<label::PrintedBox> a = fast.Drawn(), b = drawn.Drawn();
      ASSERT_EQ(a.size(), b.size());
      for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].left, b[i].left);
        EXPECT_EQ(a[i].top, b[i].top);
        EXPECT_EQ(a[i].right, b[i].right);
        EXPECT_EQ(a[i].bottom, b[i].bottom);
      }
    }
  }
}

}  // namespace
