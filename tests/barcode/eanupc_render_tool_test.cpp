// The barcode_render tool draws every EAN/UPC entry, as rectangles and as an
// image that scans.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/readback.h"

namespace {

QString ToolPath() { return QCoreApplication::applicationDirPath() + "/barcode_render"; }

// Runs the tool; returns its standard output, or fails the test.
QString RunTool(const QStringList& arguments) {
  QProcess process;
  process.start(ToolPath(), arguments);
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(BarcodeRenderTool, ListsTheCallsOfEveryEanUpcEntry) {
  if (!QFileInfo::exists(ToolPath())) GTEST_SKIP() << "barcode_render is not built";
  const QString ean13 = RunTool({"--rects", "--data", "692665238518", "--width-mm", "22.6", "--height-mm", "20",
                             "--markers", "1"});
  EXPECT_TRUE(ean13.startsWith("fill 220 0 240 1805\n"));
  EXPECT_TRUE(ean13.contains("text 2120 1705 0 \">\"\n"));
  for (const char* symbology : {"13", "30", "31", "32", "33", "34", "35"}) {
    const QString out = RunTool({"--rects", "--symbology", symbology, "--data", "12345", "--rotation", "90"});
    EXPECT_TRUE(out.contains("fill ")) << symbology;
    EXPECT_TRUE(out.contains("text ")) << symbology;
  }
  // Data arrives as UTF-8; a character the add-on cannot carry is left out
  // whole, and the digits around it are drawn and shown.
  const QString addOn = RunTool({"--rects", "--symbology", "34", "--data", "1条2"});
  EXPECT_TRUE(addOn.contains("\"1\"") && addOn.contains("\"2\"")) << addOn.toStdString();
  EXPECT_FALSE(addOn.contains("条"));
}

TEST(BarcodeRenderTool, WritesAnImageThatScans) {
  if (!QFileInfo::exists(ToolPath())) GTEST_SKIP() << "barcode_render is not built";
  QTemporaryDir dir;
  const QString file = dir.filePath("upca.png");
  RunTool({"--symbology", "30", "--data", "00123456789", "--width-mm", "37.29", "--height-mm", "22", "--rotation",
       "180", "--dpi", "300", "--out", file});
  const QImage image(file);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(testsupport::ReadBarcode(image, "UPC-A").text, "001234567895");
}

}  // namespace
