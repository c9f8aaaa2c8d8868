// The labels read back from a printed page: the page's ink split into blocks
// (ink less than 3 mm apart across or 2 mm apart down belongs together, so a
// barcode's bars and digits are one block), and the EAN-13 barcode read in
// each block.
#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/pdf_pages.h"
#include "support/readback.h"

namespace labeltest {

struct ReadLabel {
  std::string code;  // UTF-8
  QRect block;       // pixels
};

class PageReadback {
 public:
  PageReadback(const QImage& page, int dpi) : image_(page.convertToFormat(QImage::Format_Grayscale8)), dpi_(dpi) {
    const std::vector<QRect> blocks = Blocks();
    for (size_t b = 0; b < blocks.size(); ++b) {
      // The block's own ink alone, with a white margin for the reader's quiet zone.
      const QRect block = blocks[b];
      const QRect around = block.adjusted(-Pixels(2), -Pixels(2), Pixels(2), Pixels(2));
      QImage crop(around.size(), QImage::Format_Grayscale8);
      crop.fill(255);
      int64_t ink = 0;
      for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x)
          if (BlockAt(x, y) == static_cast<int>(b)) {
            crop.scanLine(y - around.top())[x - around.left()] = image_.constScanLine(y)[x];
            ink += Dark(x, y);
          }
      const testsupport::Decoded decoded = testsupport::ReadBarcode(crop, "EAN-13");
      if (decoded.ok)
        labels_.push_back({decoded.text, block});
      else
        stray_ += ink;
    }
  }

  const std::vector<ReadLabel>& Labels() const { return labels_; }
  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const ReadLabel& label : labels_) codes.push_back(label.code);
    return codes;
  }

  // Dark pixels in blocks without a barcode read back: ink of labels that
  // were not printed whole.
  int64_t StrayInk() const { return stray_; }

  int Pixels(double mm) const { return static_cast<int>(mm * dpi_ / 25.4 + 0.5); }

 private:
  bool Dark(int x, int y) const { return image_.constScanLine(y)[x] < 128; }
  int BlockAt(int x, int y) const { return cellBlock_[static_cast<size_t>(y / cellHeight_) * columns_ + x / cellWidth_]; }

  // Cells of 3 x 2 mm with ink, joined to their eight neighbours; each
  // group's ink, bounded tightly.
  std::vector<QRect> Blocks() {
    const int width = cellWidth_ = std::max(1, Pixels(3)), height = cellHeight_ = std::max(1, Pixels(2));
    const int columns = columns_ = (image_.width() + width - 1) / width, rows = (image_.height() + height - 1) / height;
    cellBlock_.assign(static_cast<size_t>(columns) * rows, -1);
    std::vector<QRect> ink(static_cast<size_t>(columns) * rows);
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (Dark(x, y)) {
          QRect& r = ink[static_cast<size_t>(y / height) * columns + x / width];
          r = r.isNull() ? QRect(x, y, 1, 1) : r.united(QRect(x, y, 1, 1));
        }
    std::vector<bool> seen(ink.size());
    std::vector<QRect> blocks;
    for (size_t start = 0; start < ink.size(); ++start) {
      if (ink[start].isNull() || seen[start]) continue;
      QRect block;
      std::vector<size_t> open = {start};
      seen[start] = true;
      while (!open.empty()) {
        const size_t at = open.back();
        open.pop_back();
        block = block.isNull() ? ink[at] : block.united(ink[at]);
        cellBlock_[at] = static_cast<int>(blocks.size());
        const int cx = static_cast<int>(at % columns), cy = static_cast<int>(at / columns);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
            const size_t next = static_cast<size_t>(ny) * columns + nx;
            if (ink[next].isNull() || seen[next]) continue;
            seen[next] = true;
            open.push_back(next);
          }
      }
      blocks.push_back(block);
    }
    return blocks;
  }

  QImage image_;
  int dpi_;
  int cellWidth_ = 1, cellHeight_ = 1, columns_ = 0;
  std::vector<int> cellBlock_;  // the block of each cell, -1 without ink
  std::vector<ReadLabel> labels_;
  int64_t stray_ = 0;
};

// The barcodes read back from every page of a printed PDF, sorted; the
// first page is saved for inspection under name, and check sees each page
// (1-based) with the number of pages.
inline std::vector<std::string> ReadPdfLabels(
    const std::string& pdf, int dpi, const std::string& name,
    const std::function<void(const PageReadback&, int page, int pages)>& check = nullptr) {
  std::vector<std::string> read;
  const int pages = std::max(testsupport::PdfPageCount(pdf), 0);
  for (int page = 1; page <= pages; ++page) {
    const QImage image = testsupport::RenderPdfPage(pdf, page, dpi);
    if (page == 1) testsupport::SaveForInspection(image, name);
    const PageReadback labels(image, dpi);
    if (check) check(labels, page, pages);
    for (const std::string& code : labels.Codes()) read.push_back(code);
  }
  std::sort(read.begin(), read.end());
  return read;
}

// GBK texts (the barcode cells printed) as UTF-8, sorted, to compare with
// what was read back.
inline std::vector<std::string> SortedUtf8(const std::vector<std::string>& gbk) {
  std::vector<std::string> texts;
  for (const std::string& text : gbk) texts.push_back(platform::GbkToUtf8(text));
  std::sort(texts.begin(), texts.end());
  return texts;
}

}  // namespace labeltest
