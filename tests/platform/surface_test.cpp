#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include "platform/painter_surface.h"
#include "platform/print_surface.h"
#include "platform/text.h"
#include "support/temp_program_dir.h"

namespace {

using platform::ImageSurface;

// 254 dpi: one device pixel is exactly 10 units (0.1 mm).
constexpr double kDpi = 254;

bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The bounding box of the dark pixels.
QRect DarkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Dark(image, x, y)) box = box.united(QRect(x, y, 1, 1));
  return box;
}

int DarkCount(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += Dark(image, x, y);
  return n;
}

TEST(FillRectangle, CoversLeftAndTopEdgesButNotRightAndBottom) {
  struct Case {
    int32_t left, top, right, bottom;
    QRect pixels;
  };
  const Case cases[] = {
      {1000, 1000, 2000, 1500, QRect(100, 100, 100, 50)},
      {2000, 1500, 1000, 1000, QRect(100, 100, 100, 50)},  // corners in the other order
      {2000, 1000, 1000, 1500, QRect(100, 100, 100, 50)},
      {1000, 1000, 1000, 1500, QRect(100, 100, 1, 50)},  // no width: one pixel column
      {1000, 1000, 1500, 1000, QRect(100, 100, 50, 1)},  // no height: one pixel row
      {1000, 1000, 1004, 1004, QRect(100, 100, 1, 1)},   // maps to one pixel
      {1000, 1000, 1006, 1016, QRect(100, 100, 1, 2)},   // rounded to the nearest pixel edge
      {-500, -500, 30, 30, QRect(0, 0, 3, 3)},           // clipped at the image
  };
  for (const Case& c : cases) {
    ImageSurface surface(300, 300, kDpi);
    surface.FillRectangle(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(DarkBox(surface.Image()), c.pixels) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    EXPECT_EQ(DarkCount(surface.Image()), c.pixels.width() * c.pixels.height());
  }
}

TEST(FillRectangle, AdjacentBarsNeitherOverlapNorLeaveGaps) {
  ImageSurface surface(300, 100, kDpi);
  surface.SetBrushColor(Qt::red);
  surface.FillRectangle(1000, 0, 1030, 500);
  surface.SetBrushColor(Qt::blue);
  surface.FillRectangle(1030, 0, 1070, 500);
  const QImage& image = surface.Image();
  EXPECT_EQ(image.pixelColor(99, 10), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(102, 10), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(103, 10), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(106, 10), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(107, 10), QColor(Qt::white));
}

TEST(TextMetrics, EmptyTextIsZeroAndHeightIgnoresTheText) {
  ImageSurface surface(10, 10, kDpi);
  surface.SetFontSize(12);
  EXPECT_EQ(surface.TextHeight(""), 0);
  EXPECT_EQ(surface.TextWidth(""), 0);
  const int32_t height = surface.TextHeight("1");
  EXPECT_GT(height, 300);  // 12 points are 423 units; a line is taller
  for (const std::string& text : {std::string("Wg|"), std::string("a long line of text"), platform::Gbk("条码 中文")})
    EXPECT_EQ(surface.TextHeight(text), height) << text;
  const int32_t width = surface.TextWidth("1234");
  EXPECT_GT(width, 0);
  EXPECT_EQ(surface.TextWidth("12341234"), 2 * width);
  surface.SetFontEscapement(-900);  // no effect on measures
  EXPECT_EQ(surface.TextWidth("1234"), width);
  EXPECT_EQ(surface.TextHeight("1"), height);
  surface.SetFontSize(-24);  // the sign is ignored
  EXPECT_GT(surface.TextHeight("1"), height * 3 / 2);
}

TEST(TextMetrics, EscapementIsTakenModulo3600) {
  ImageSurface surface(10, 10, kDpi);
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {-900, 2700}, {-1800, 1800},
                                               {3600, 0}, {7300, 100},  {-3700, 3500}};
  for (const auto& [given, kept] : cases) {
    surface.SetFontEscapement(given);
    EXPECT_EQ(surface.Escapement(), kept) << given;
  }
}

// Where a row or column of "T"s lands: its dark box and the side of that
// box where the bars of the T's (their tops) are.
struct Landing {
  QRect box;
  char topSide;  // 't', 'b', 'l', 'r'
};

Landing WriteTs(int32_t escapement) {
  ImageSurface surface(800, 800, kDpi);
  surface.SetFontSize(20);
  surface.SetFontEscapement(escapement);
  surface.WriteTextAt(4000, 4000, "TTTTTT");
  const QImage& image = surface.Image();
  Landing landing{DarkBox(image), '?'};
  // The bars of the T's make the densest line of pixels.
  int bestCount = 0;
  auto consider = [&](int count, char side) {
    if (count > bestCount) bestCount = count, landing.topSide = side;
  };
  const QRect& b = landing.box;
  auto rowCount = [&](int y) {
    int n = 0;
    for (int x = b.left(); x <= b.right(); ++x) n += Dark(image, x, y);
    return n;
  };
  auto columnCount = [&](int x) {
    int n = 0;
    for (int y = b.top(); y <= b.bottom(); ++y) n += Dark(image, x, y);
    return n;
  };
  consider(rowCount(b.top() + 1), 't');
  consider(rowCount(b.bottom() - 1), 'b');
  consider(columnCount(b.left() + 1), 'l');
  consider(columnCount(b.right() - 1), 'r');
  return landing;
}

TEST(WriteTextAt, UnturnedTextHangsBelowAndRightOfItsPoint) {
  const Landing landing = WriteTs(0);
  EXPECT_GE(landing.box.left(), 399);
  EXPECT_GE(landing.box.top(), 399);
  EXPECT_GT(landing.box.width(), landing.box.height());
  EXPECT_EQ(landing.topSide, 't');
}

TEST(WriteTextAt, EscapementMinus900RunsDownWithBodiesLeftOfX) {
  const Landing landing = WriteTs(-900);
  EXPECT_LE(landing.box.right(), 401);  // bodies to the left of x
  EXPECT_GE(landing.box.top(), 399);    // running down from y
  EXPECT_GT(landing.box.height(), landing.box.width());
  EXPECT_EQ(landing.topSide, 'r');  // tops toward the right-hand side
}

TEST(WriteTextAt, EscapementMinus1800RunsLeftUpsideDownAboveY) {
  const Landing landing = WriteTs(-1800);
  EXPECT_LE(landing.box.right(), 401);   // running left from x
  EXPECT_LE(landing.box.bottom(), 401);  // bodies above y
  EXPECT_GT(landing.box.width(), landing.box.height());
  EXPECT_EQ(landing.topSide, 'b');  // upside down
}

TEST(WriteTextAt, NothingForEmptyText) {
  ImageSurface surface(100, 100, kDpi);
  surface.WriteTextAt(100, 100, "");
  EXPECT_EQ(DarkCount(surface.Image()), 0);
}

// ---- PDF output ----------------------------------------------------------

std::string Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
  return process.readAllStandardOutput().toStdString();
}

struct PdfFacts {
  int pages = 0;
  std::vector<std::pair<double, double>> pageSizes;  // points
};

PdfFacts ReadPdf(const std::string& path) {
  PdfFacts facts;
  const QString info = QString::fromStdString(Run("pdfinfo", {"-f", "1", "-l", "100", QString::fromStdString(path)}));
  QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
  if (pages.hasMatch()) facts.pages = pages.captured(1).toInt();
  auto sizes = QRegularExpression("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts").globalMatch(info);
  while (sizes.hasNext()) {
    auto m = sizes.next();
    facts.pageSizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return facts;
}

// Page n of the PDF as an image at 254 dpi (10 pixels per mm).
QImage RenderPage(const std::string& pdf, int page, const std::string& outBase) {
  Run("pdftoppm", {"-r", "254", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", "-png",
                   QString::fromStdString(pdf), QString::fromStdString(outBase)});
  return QImage(QString::fromStdString(outBase + ".png"));
}

class PdfTest : public ::testing::Test {
 protected:
  PdfTest() : dir_(testsupport::TempProgramDir::Database::None), pdf_(dir_.File("out.pdf")) {}

  bool Start(platform::PrintSurface& surface) {
    surface.SetDocumentName(platform::Gbk("标签"));
    surface.SetPdfOutput(pdf_);
    int copies = 0;
    const bool ok = surface.StartDocument(false, 6000, 4000, platform::PaperOrientation::Portrait, &copies) ==
                    platform::DocumentStart::Started;
    EXPECT_EQ(copies, 1);
    // A document starts with a white brush; bars are filled with black.
    surface.SetBrush(platform::BrushSolid, platform::kBlack);
    return ok;
  }

  testsupport::TempProgramDir dir_;
  std::string pdf_;
};

TEST_F(PdfTest, TwoPagesOfTheCustomSizeAndNoTrailingBlankPage) {
  {
    platform::PrintSurface surface;
    ASSERT_TRUE(Start(surface));
    surface.FillRectangle(1000, 1000, 2000, 2000);  // page 1: a square at 10 mm
    surface.NewPage();
    surface.FillRectangle(4000, 2000, 5000, 3000);  // page 2: a square at 40 mm, 20 mm
    surface.NewPage();                              // closes page 2; opens nothing
    EXPECT_EQ(surface.PageCount(), 2);
    ASSERT_TRUE(surface.EndDocument());
    ASSERT_TRUE(surface.ReleaseJob());  // the whole file takes its path's place
  }
  const PdfFacts facts = ReadPdf(pdf_);
  EXPECT_EQ(facts.pages, 2);
  ASSERT_EQ(facts.pageSizes.size(), 2u);
  // The pages are the paper's size, not cut to whole points: 60 x 40 mm are
  // 170.079 x 113.386 points.
  for (const auto& [width, height] : facts.pageSizes) {
    EXPECT_NEAR(width, 60 / 25.4 * 72, 0.01);
    EXPECT_NEAR(height, 40 / 25.4 * 72, 0.01);
  }
  const QImage first = RenderPage(pdf_, 1, dir_.File("page1"));
  const QImage second = RenderPage(pdf_, 2, dir_.File("page2"));
  EXPECT_NEAR(first.width(), 600, 2);
  EXPECT_NEAR(first.height(), 400, 2);
  const QRect one = DarkBox(first), two = DarkBox(second);
  EXPECT_NEAR(one.left(), 100, 1);
  EXPECT_NEAR(one.top(), 100, 1);
  EXPECT_NEAR(one.width(), 100, 2);
  EXPECT_NEAR(two.left(), 400, 1);
  EXPECT_NEAR(two.top(), 200, 1);
  EXPECT_NEAR(two.height(), 100, 2);
}

TEST_F(PdfTest, NewPageWithoutDrawingEmitsOneEmptyPage) {
  {
    platform::PrintSurface surface;
    ASSERT_TRUE(Start(surface));
    surface.NewPage();  // an empty first page
    surface.FillRectangle(1000, 1000, 2000, 2000);
    EXPECT_EQ(surface.PageCount(), 2);
    ASSERT_TRUE(surface.EndDocument());
    ASSERT_TRUE(surface.ReleaseJob());  // the whole file takes its path's place
  }
  EXPECT_EQ(ReadPdf(pdf_).pages, 2);
  EXPECT_EQ(DarkCount(RenderPage(pdf_, 1, dir_.File("page1"))), 0);
  EXPECT_GT(DarkCount(RenderPage(pdf_, 2, dir_.File("page2"))), 9000);
}

TEST_F(PdfTest, CopiesStartOnNewPages) {
  {
    platform::PrintSurface surface;
    ASSERT_TRUE(Start(surface));
    surface.FillRectangle(1000, 1000, 2000, 2000);
    surface.StartNextCopy();
    surface.FillRectangle(1000, 1000, 2000, 2000);
    ASSERT_TRUE(surface.EndDocument());
    ASSERT_TRUE(surface.ReleaseJob());  // the whole file takes its path's place
  }
  EXPECT_EQ(ReadPdf(pdf_).pages, 2);
}

}  // namespace
