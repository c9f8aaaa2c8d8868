// The text under a symbol is what its bars scan as: characters a symbology
// cannot carry are left out of the bars, the check and the text alike (or
// carried by a shift), a check character scans as valid, and a GS1 number
// keeps every digit the user gave. Each row is drawn and read back at the
// four rotations; the EAN/UPC add-ons with zbar; MSI Plessey and Code 11,
// which no installed reader knows, are read from the rendered image by their
// published tables below.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "barcode/barcode.h"
#include "linear_drawing.h"
#include "platform/recording_surface.h"
#include "support/readback.h"

namespace barcode {
namespace {

constexpr int32_t kCodabar = 2, kCode39 = 3, kCode39Ext = 4, kCode93 = 5, kCode93Ext = 6, kCode128A = 7,
                  kCode128B = 8, kCode128C = 9, kMsi = 10, kEanUcc128A = 14, kEanUcc128C = 16, kItf = 18,
                  kEan13 = 12, kEan8 = 13, kCode11 = 19, kEmc = 24, kSscc18 = 26, kItf14 = 29, kUpcA = 30,
                  kUpcE = 31, kUpcE0 = 32, kUpcE1 = 33, kAddOn2 = 34, kAddOn5 = 35, kEanUcc14 = 36,
                  kSwissPost = 37;

// ---- A reader of bar widths for the codes no installed reader knows ----

// Widths of the dark and light runs along one line of the image, from the
// first dark pixel to the last.
std::vector<int> RunsAlong(const QImage& gray, bool alongRow, int at) {
  const int length = alongRow ? gray.width() : gray.height();
  auto dark = [&](int i) { return qGray(alongRow ? gray.pixel(i, at) : gray.pixel(at, i)) < 128; };
  int first = 0, last = length - 1;
  while (first < length && !dark(first)) ++first;
  while (last > first && !dark(last)) --last;
  std::vector<int> runs;
  for (int i = first; i <= last;) {
    int j = i;
    while (j <= last && dark(j) == dark(i)) ++j;
    runs.push_back(j - i);
    i = j;
  }
  return runs;
}

// Narrow (false) or wide (true) per run, the narrow width taken as the least.
std::vector<bool> Classify(const std::vector<int>& runs) {
  const int narrow = runs.empty() ? 1 : *std::min_element(runs.begin(), runs.end());
  std::vector<bool> wide;
  for (int r : runs) wide.push_back(r * 2 > narrow * 3);
  return wide;
}

// MSI Plessey: start wide bar, narrow space; four bits a digit, each a pair
// (wide bar and narrow space 1, narrow bar and wide space 0); stop narrow
// bar, wide space, narrow bar.
std::string DecodeMsi(const std::vector<bool>& w) {
  if (w.size() < 5 || (w.size() - 5) % 8 != 0) return {};
  if (!w[0] || w[1] || w[w.size() - 3] || !w[w.size() - 2] || w[w.size() - 1]) return {};
  std::string digits;
  for (size_t i = 2; i + 3 < w.size(); i += 8) {
    int value = 0;
    for (size_t b = 0; b < 4; ++b) {
      const bool bar = w[i + 2 * b], space = w[i + 2 * b + 1];
      if (bar == space) return {};
      value = value * 2 + (bar ? 1 : 0);
    }
    if (value > 9) return {};
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

// Code 11: five elements a character (bar, space, bar, space, bar), one
// narrow space between characters, the start/stop character at both ends.
std::string DecodeCode11(const std::vector<bool>& w) {
  static const std::vector<std::pair<std::string, char>> kTable = {
      {"00001", '0'}, {"10001", '1'}, {"01001", '2'}, {"11000", '3'}, {"00101", '4'}, {"10100", '5'},
      {"01100", '6'}, {"00011", '7'}, {"10010", '8'}, {"10000", '9'}, {"00100", '-'}, {"00110", '*'}};
  if ((w.size() + 1) % 6 != 0) return {};
  std::string text;
  for (size_t i = 0; i < w.size(); i += 6) {
    std::string key;
    for (size_t k = 0; k < 5; ++k) key += w[i + k] ? '1' : '0';
    if (i + 5 < w.size() && w[i + 5]) return {};  // the gap is narrow
    const auto row = std::find_if(kTable.begin(), kTable.end(), [&](const auto& r) { return r.first == key; });
    if (row == kTable.end()) return {};
    text += row->second;
  }
  if (text.size() < 2 || text.front() != '*' || text.back() != '*') return {};
  return text.substr(1, text.size() - 2);
}

// Tries lines across the middle of the image, along its rows and its columns
// and in both directions, as a scanner would.
std::string ReadWidths(const QImage& image, const std::string& format) {
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  for (bool alongRow : {true, false}) {
    const int across = alongRow ? gray.height() : gray.width();
    for (int percent : {50, 40, 60}) {
      std::vector<int> runs = RunsAlong(gray, alongRow, across * percent / 100);
      for (int direction = 0; direction < 2; ++direction) {
        const std::vector<bool> widths = Classify(runs);
        const std::string text = format == "MSI" ? DecodeMsi(widths) : DecodeCode11(widths);
        if (!text.empty()) return text;
        std::reverse(runs.begin(), runs.end());
      }
    }
  }
  return {};
}

// ---- Independent check rules, as the published symbologies give them ----

bool MsiCheckIsValid(const std::string& digits) {
  int total = 0;
  for (size_t k = 0; k < digits.size(); ++k) {
    const int v = digits[digits.size() - 1 - k] - '0';
    total += k % 2 == 0 ? v : (2 * v) / 10 + (2 * v) % 10;  // the check digit itself at k = 0
  }
  return !digits.empty() && total % 10 == 0;
}

char Code11Check(const std::string& text, int cycle) {
  int sum = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[text.size() - 1 - k];
    sum += static_cast<int>(k % cycle + 1) * (c == '-' ? 10 : c - '0');
  }
  return sum % 11 == 10 ? '-' : static_cast<char>('0' + sum % 11);
}

// The data of a Code 11 symbol whose C (and, from 10 data characters, K)
// check characters are right; "<invalid>" otherwise.
std::string Code11Data(const std::string& read) {
  for (size_t checks : {1u, 2u}) {
    if (read.size() < checks) break;
    const std::string data = read.substr(0, read.size() - checks);
    if ((data.size() >= 10) != (checks == 2)) continue;
    std::string expected(1, Code11Check(data, 10));
    if (checks == 2) expected += Code11Check(data + expected, 9);
    if (read.substr(data.size()) == expected) return data;
  }
  return "<invalid>";
}

// ---- The table ----

struct TextCase {
  int32_t symbology;
  std::string data;
  int32_t addCheckDigit;
  std::string format;   // the reader's name of the symbology
  std::string decoded;  // what the reader gives at every rotation
  std::string shown;    // the text under the bars
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.symbology << " \"" << c.data << "\" check " << c.addCheckDigit;
}

BarcodeRequest Request(const TextCase& c) {
  BarcodeRequest r;
  r.symbology = c.symbology;
  r.data = c.data;
  r.addCheckDigit = c.addCheckDigit;
  r.showText = 1;
  r.textAlign = AlignLeft;  // the text in one piece
  // The add-ons at 40 units a module: zbar wants some quiet zone of its own.
  const int32_t addOnModules = c.symbology == kAddOn2 ? 20 : c.symbology == kAddOn5 ? 47 : 0;
  r.box = {0, 0, addOnModules != 0 ? addOnModules * 40 : 9000, 2000};
  return r;
}

// The text under the bars: the EAN/UPC codes write theirs in pieces (first
// digit, groups, check digit), the others in one piece.
std::string Shown(const TextCase& c) {
  std::string shown;
  for (const std::string& piece : lineartest::WrittenTexts(lineartest::Draw(Request(c)))) shown += piece;
  return shown;
}

// What zbar reads of an add-on ("EAN-2:12" gives "12"), empty when nothing.
std::string ReadAddOn(const QImage& image, const std::string& format) {
  for (const std::string& found : testsupport::ReadWithZbar(image))
    if (found.compare(0, format.size() + 1, format + ":") == 0) return found.substr(format.size() + 1);
  return {};
}

std::vector<std::string> ReadFourRotations(const TextCase& c) {
  const bool fullAscii = c.symbology == kCode39Ext;
  const bool addOn = c.format == "EAN-2" || c.format == "EAN-5";
  if (c.format != "MSI" && c.format != "Code11" && !addOn)
    return testsupport::ReadAtAllRotations(Request(c), c.format, 600, fullAscii);
  std::vector<std::string> texts;
  BarcodeRequest r = Request(c);
  const BarcodeRect box = r.box;
  for (int rotation : {0, 90, 180, 270}) {
    r.rotation = rotation;
    r.box = rotation % 180 == 0 ? box : BarcodeRect{0, 0, box.bottom, box.right};
    texts.push_back(addOn ? ReadAddOn(testsupport::RenderBarcode(r, 400), c.format)
                          : ReadWidths(testsupport::RenderBarcode(r, 300), c.format));
  }
  return texts;
}

const std::string kFullWidth17 =  // ０１２３４５６７８９０１２３４５６
    "\xA3\xB0\xA3\xB1\xA3\xB2\xA3\xB3\xA3\xB4\xA3\xB5\xA3\xB6\xA3\xB7\xA3\xB8\xA3\xB9"
    "\xA3\xB0\xA3\xB1\xA3\xB2\xA3\xB3\xA3\xB4\xA3\xB5\xA3\xB6";
const std::string kFullWidthAi01 = "\xA3\xA8" "01" "\xA3\xA9";  // （01）
const std::string kZhong = "\xD6\xD0";              // 中, two bytes
const std::string kFourBytes = "\x81\x30\x81\x30";  // a four-byte character with digit bytes

const TextCase kCases[] = {
    // GS1 numbers: the identifier typed by the user is not part of the number;
    // no digit is cut, none invented but the leading zeros of a short number.
    {kSscc18, "(00)12345678901234567", 1, "Code128", "00123456789012345675", "(00)123456789012345675"},
    {kSscc18, "12345678901234567890", 1, "Code128", "00123456789012345678900", "(00)123456789012345678900"},
    {kSscc18, "12345678901234567890", 0, "Code128", "0012345678901234567890", "(00)12345678901234567890"},
    {kSscc18, "3761042500212345698", 0, "Code128", "003761042500212345698", "(00)3761042500212345698"},
    {kSscc18, kFullWidth17, 1, "Code128", "00012345678901234560", "(00)012345678901234560"},
    {kEanUcc14, "106141410004151", 1, "Code128", "011061414100041517", "(01)1061414100041517"},
    {kEanUcc14, "(01)1061414100041", 1, "Code128", "0110614141000415", "(01)10614141000415"},
    {kItf14, "154001412887630000", 0, "ITF", "154001412887630000", "154001412887630000"},
    {kItf14, "154001412887639", 1, "ITF", "1540014128876393", "1540014128876393"},
    // ITF-14 reads a typed identifier 01, half- or full-width, as EAN/UCC-14
    // does: the symbol carries the GTIN-14 alone.
    {kItf14, "(01)15400141288763", 1, "ITF", "15400141288763", "15400141288763"},
    {kItf14, "(01)1540014128876", 1, "ITF", "15400141288763", "15400141288763"},
    {kItf14, kFullWidthAi01 + "15400141288763", 1, "ITF", "15400141288763", "15400141288763"},
    {kItf14, "(01)15400141288763", 0, "ITF", "15400141288763", "15400141288763"},
    // A number longer than its field gets the GS1 check digit, the rightmost
    // data digit weighing 3, whatever its length.
    {kSscc18, "01012306972133699551", 1, "Code128", "00010123069721336995513", "(00)010123069721336995513"},
    {kEanUcc14, "0115400141288763", 1, "Code128", "0101154001412887637", "(01)01154001412887637"},
    {kItf14, "0115400141288763", 1, "ITF", "001154001412887637", "001154001412887637"},
    // Code 128 family: set A carries lower case by a shift and its control
    // characters, which the text shows as blanks; a character no set holds,
    // and a non-digit in set C, is left out of the text too.
    {kCode128A, "abc12", 1, "Code128", "abc12", "abc12"},
    {kCode128A, "AB\tC", 1, "Code128", "AB\tC", "AB C"},
    {kCode128A, "A\tB", 1, "Code128", "A\tB", "A B"},
    {kCode128A, "\x1b" "1", 1, "Code128", "\x1b" "1", " 1"},
    {kCode128A, std::string("\0\x1f\r\na", 5), 1, "Code128", std::string("\0\x1f\r\na", 5), "    a"},
    {kEanUcc128A, "A\tB", 1, "Code128", "A\tB", "A B"},
    {kCode128B, kZhong + "AB" + kFourBytes + "C", 1, "Code128", "ABC", "ABC"},
    {kCode128C, "12AB56", 1, "Code128", "1256", "1256"},
    {kCode128C, "1A23", 1, "Code128", "0123", "0123"},
    {kEanUcc128A, "abc12", 1, "Code128", "abc12", "abc12"},
    {kEanUcc128C, "12AB56", 1, "Code128", "1256", "1256"},
    {kEmc, "21AB0000014", 1, "Code128", "0210000014", "10000014"},
    {kSwissPost, "99341379670016850X9", 1, "Code128", "993413796700168509", "99.34.137967.00168509"},
    // Characters outside the set: no bars, no weight in the check, no text.
    {kCode39, "a1", 1, "Code39", "11", "11"},
    {kCode39, "A*B", 0, "Code39", "AB", "AB"},
    {kCode39Ext, kZhong + "a1", 1, "Code39", "a19", "a19"},
    {kCode93, "a1B", 0, "Code93", "1B", "1B"},
    {kCode93, "A*B" + kZhong, 0, "Code93", "AB", "AB"},
    {kCode93Ext, kZhong + "a1", 0, "Code93", "a1", "a1"},
    {kCodabar, "A1x2B", 1, "Codabar", "12/", "A12/B"},
    {kCodabar, "A12xxxxxB", 1, "Codabar", "12/", "A12/B"},
    {kCodabar, "A1D2B", 0, "Codabar", "12", "A12B"},
    {kMsi, "12A3", 1, "MSI", "1230", "123"},
    {kMsi, "ABC123KIX", 0, "MSI", "123", "123"},
    {kCode11, "12 34", 1, "Code11", "12349", "12349"},
    {kCode11, "A1", 1, "Code11", "11", "11"},
    {kItf, "12A3456", 0, "ITF", "123456", "123456"},
    // EAN/UPC: only digits are drawn, checked and shown; a stored code keeps
    // its check digit recomputed once the rest is left out.
    {kEan13, "12345678901A2", 1, "EAN-13", "1234567890128", "1234567890128"},
    {kEan13, kZhong + "400638133393A1", 1, "EAN-13", "4006381333931", "4006381333931"},
    {kEan13, "40063-81333931", 0, "EAN-13", "4006381333931", "4006381333931"},
    {kEan8, "9638A5074", 0, "EAN-8", "96385074", "96385074"},
    {kEan8, "6901" + kZhong + "234", 1, "EAN-8", "69012341", "69012341"},
    {kUpcA, "03600029145X", 1, "UPC-A", "036000291452", "036000291452"},
    {kUpcA, kFourBytes + "036000291452", 1, "UPC-A", "036000291452", "036000291452"},
    {kUpcE, "11234A565", 1, "UPC-E", "11234562", "11234562"},
    {kUpcE0, "12B3456", 1, "UPC-E", "01234565", "1234565"},
    {kUpcE1, kZhong + "123456", 0, "UPC-E", "11234562", "1234562"},
    {kAddOn2, "1A2", 0, "EAN-2", "12", "12"},
    {kAddOn5, "5249" + kZhong + "5", 0, "EAN-5", "52495", "52495"},
    // Digits beyond the two or five an add-on carries are not shown either.
    {kAddOn2, "123", 0, "EAN-2", "12", "12"},
    {kAddOn5, "5249567", 0, "EAN-5", "52495", "52495"},
};

class SymbolText : public testing::TestWithParam<TextCase> {};

TEST_P(SymbolText, IsWhatTheBarsScanAsAtEveryRotation) {
  const TextCase& c = GetParam();
  const bool inPieces = c.symbology == kEan13 || c.symbology == kEan8 || c.symbology == kUpcA ||
                        c.symbology == kUpcE || c.symbology == kUpcE0 || c.symbology == kUpcE1;
  EXPECT_EQ(inPieces ? Shown(c) : lineartest::ShownText(Request(c)), c.shown);
  for (const std::string& text : ReadFourRotations(c)) EXPECT_EQ(text, c.decoded);
}

INSTANTIATE_TEST_SUITE_P(Tables, SymbolText, testing::ValuesIn(kCases));

// A symbol with a check character scans as valid with readers that verify it.
TEST(SymbolText, CheckCharactersScanAsValid) {
  // zxing verifies Code 128 and Code 93 checks itself; Code 39 on request.
  EXPECT_EQ(lineartest::ReadVerified(Request({kCode39, "a1", 1, "", "", ""}), "Code39", false), "1");
  EXPECT_EQ(lineartest::ReadVerified(Request({kCode39Ext, kZhong + "a1", 1, "", "", ""}), "Code39", true), "a1");
  for (const TextCase& c : kCases) {
    if (c.format == "MSI" && c.addCheckDigit != 0) {
      EXPECT_TRUE(MsiCheckIsValid(c.decoded)) << c.data;
    }
    if (c.format == "Code11" && c.addCheckDigit != 0) {
      EXPECT_EQ(Code11Data(c.decoded), c.decoded.substr(0, c.decoded.size() - 1)) << c.data;
    }
  }
  // A Codabar check is never a start/stop character: the stop character
  // follows the check, and the reader returns it at the end.
  const std::vector<std::string> withOutsideBytes = {"A12xxxxxB", "A1x2xxxxB", "A12" + std::string(20, 'x') + "B"};
  for (const std::string& data : withOutsideBytes) {
    const std::string read = lineartest::ReadVerified(Request({kCodabar, data, 1, "", "", ""}), "Codabar", false);
    EXPECT_EQ(read, "A12/B") << data;
  }
}

// The width reader itself: it reads the published MSI and Code 11 worked
// examples that the engine draws, so a wrong table in it would show here.
TEST(SymbolText, WidthReaderReadsKnownSymbols) {
  EXPECT_EQ(ReadFourRotations({kMsi, "1234567", 1, "MSI", "", ""}),
            std::vector<std::string>(4, "12345674"));
  EXPECT_EQ(ReadFourRotations({kCode11, "0123456789", 1, "Code11", "", ""}),
            std::vector<std::string>(4, "012345678903"));
  EXPECT_EQ(Code11Data("012345678903"), "0123456789");
  EXPECT_EQ(Code11Data("012345678904"), "<invalid>");
  EXPECT_TRUE(MsiCheckIsValid("12345674"));
  EXPECT_FALSE(MsiCheckIsValid("12345675"));
}

}  // namespace
}  // namespace barcode
