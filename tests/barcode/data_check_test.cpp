// A symbol carries exactly its data, or it is not drawn: each entry refuses
// a character it cannot encode, a count it cannot take, a check digit that
// is not the number's, bytes that were no text and empty data, and says
// which; the fix-ups the encoders make on purpose (leading zeros, a check
// digit added to a number without it) still draw.
#include <gtest/gtest.h>

#include <string>

#include "barcode/barcode.h"
#include "barcode/data_check.h"
#include "platform/recording_surface.h"
#include "platform/text.h"

namespace barcode {
namespace {

const std::string kZhong = "\xD6\xD0";              // 中, two bytes
const std::string kFourBytes = "\x81\x30\x81\x30";  // a four-byte character with digit bytes
const std::string kFullWidthEight = "\xA3\xB8";     // ８
const std::string kFullWidth17 =                    // ０１２３４５６７８９０１２３４５６
    "\xA3\xB0\xA3\xB1\xA3\xB2\xA3\xB3\xA3\xB4\xA3\xB5\xA3\xB6\xA3\xB7\xA3\xB8\xA3\xB9"
    "\xA3\xB0\xA3\xB1\xA3\xB2\xA3\xB3\xA3\xB4\xA3\xB5\xA3\xB6";

struct Case {
  int32_t symbology;
  int32_t addCheckDigit;
  std::string data;
  DataFault fault;
  std::string character = {};  // Character, NumberSystem, CheckDigit (the one given)
  size_t count = 0, fewest = 0, most = 0;  // Length
  std::string expected = {};   // CheckDigit: the one the number needs
};

Case Ok(int32_t symbology, int32_t check, std::string data) { return {symbology, check, std::move(data), DataFault::None}; }
Case Char(int32_t symbology, int32_t check, std::string data, std::string character) {
  return {symbology, check, std::move(data), DataFault::Character, std::move(character)};
}
Case Len(int32_t symbology, int32_t check, std::string data, size_t count, size_t fewest, size_t most) {
  return {symbology, check, std::move(data), DataFault::Length, {}, count, fewest, most};
}
Case Wrong(int32_t symbology, int32_t check, std::string data, std::string given, std::string needed) {
  return {symbology, check, std::move(data), DataFault::CheckDigit, std::move(given), 0, 0, 0, std::move(needed)};
}

TEST(CheckBarcodeData, EachEntryTakesExactlyWhatItEncodes) {
  const Case cases[] = {
      // What was printed as another code: the letter was dropped.
      Char(25, 1, "12A456", "A"),
      Char(9, 1, "12AB56", "A"),
      Char(3, 1, "abc", "a"),
      Char(18, 1, "1234A5", "A"),
      Char(0, 1, "12345678ABCDe", "A"),
      Char(12, 1, "N/A", "N"),
      Len(12, 1, "12", 2, 12, 13),
      // EAN/UPC: a complete number, or one digit fewer with the check flag.
      Ok(12, 1, "692665238518"),
      Ok(12, 1, "6926652385187"),
      Ok(12, 0, "6926652385187"),
      Len(12, 0, "692665238518", 12, 13, 13),
      Len(12, 1, "69266523851870", 14, 12, 13),
      Char(12, 1, "69266523851" + kFullWidthEight, kFullWidthEight),
      Char(12, 1, "692665238518" + kZhong, kZhong),
      Char(12, 1, "692665 238518", " "),
      Ok(13, 1, "6901234"),
      Ok(13, 0, "69012341"),
      Len(13, 0, "6901234", 7, 8, 8),
      Len(13, 1, "690123", 6, 7, 8),
      Ok(30, 1, "00123456789"),
      Len(30, 0, "00123456789", 11, 12, 12),
      // UPC-E: up to six digits under number system 0, or 0 or 1 and six
      // digits, then the check digit.
      Ok(31, 1, "12"),
      Ok(31, 0, "0123456"),
      Wrong(31, 1, "11234565", "5", "2"),
      Ok(31, 0, "11234562"),
      {31, 1, "2123456", DataFault::NumberSystem, "2"},
      Len(31, 1, "012345655", 9, 1, 8),
      Wrong(32, 1, "0123456", "6", "7"),
      Ok(32, 0, "012345"),
      Len(33, 1, "01234567", 8, 1, 7),
      Ok(34, 1, "12"),
      Len(34, 1, "123", 3, 2, 2),
      Len(35, 1, "1234", 4, 5, 5),
      // Australia Post: the eight digits of the sorting code.
      Ok(23, 1, "12345678"),
      Len(22, 1, "1234567", 7, 8, 8),
      // Codabar: start and stop characters only at the ends.
      Ok(2, 1, "A12345678B"),
      Ok(2, 0, "12345"),
      Char(2, 1, "12A34", "A"),
      Char(2, 1, "a123b", "a"),
      Len(2, 1, "AB", 0, 1, kAnyCount),
      // Character sets.
      Ok(3, 1, "CODE 39-$/+%."),
      Char(3, 1, "A*B", "*"),
      Ok(4, 1, "abc\t~"),
      Char(4, 1, "a" + kZhong, kZhong),
      Char(5, 0, "a1B", "a"),
      Char(6, 0, "AB" + kFourBytes, kFourBytes),
      Ok(7, 1, "abc\t12"),
      Char(7, 1, "a\x7f", "\x7f"),
      Char(8, 1, "AB\tC", "\t"),
      Ok(9, 1, "12345"),
      Ok(14, 1, "abc12"),
      Char(16, 1, "12AB56", "A"),
      Char(24, 1, "21AB0000014", "A"),
      Char(37, 1, "99341379670016850X9", "X"),
      Char(10, 1, "12-34", "-"),
      Char(11, 1, "12345-6789", "-"),
      Char(39, 1, "12 3", " "),
      Char(17, 1, "1234A", "A"),
      Char(21, 0, "1.5", "."),
      Char(28, 1, "02071172X", "X"),
      Ok(19, 1, "123-45"),
      Char(19, 1, "123 45", " "),
      Char(20, 0, "abc123", "a"),
      Ok(27, 1, "ABC123RM"),
      Char(38, 1, "52-9508", "-"),
      // PZN: digits only, six and the check digit, fewer get leading zeros;
      // the check flag adds the check digit to six digits or fewer.
      Ok(25, 1, "1234562"),
      Ok(25, 1, "123"),
      Ok(25, 0, "1234562"),
      Ok(25, 0, "12345"),
      Wrong(25, 0, "123456", "6", "8"),
      Len(25, 1, "12345678", 8, 1, 7),
      Char(25, 1, "12-456", "-"),
      {25, 1, "000003", DataFault::NoCheckDigit},
      {25, 0, "000003-", DataFault::Character, "-"},
      // GS1 numbers: an identifier typed in front, full-width digits, fewer
      // digits with leading zeros, never more than the number's.
      Ok(26, 1, "(00)12345678901234567"),
      Ok(26, 1, kFullWidth17),
      Ok(26, 1, "1234"),
      Ok(26, 0, "12348"),
      Len(26, 0, "12345678901234567890", 20, 1, 18),
      Len(26, 1, "1234567890123456789", 19, 1, 18),
      Len(26, 1, "(00)", 0, 1, 18),
      Len(29, 1, "154001412887630", 15, 1, 14),
      Len(36, 0, "(01)106141410004150", 15, 1, 14),
      Ok(29, 0, "12348"),
      Wrong(36, 0, "12345", "5", "8"),
      Char(26, 1, "12-345", "-"),
      Ok(29, 1, "(01)1540014128876"),
      Char(29, 1, "1540014128876X", "X"),
      Char(36, 1, "(02)123", "("),
      // An index outside the list draws nothing: nothing to refuse.
      Ok(40, 1, ""),
      Ok(-1, 1, "abc"),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.symbology) + " \"" + c.data + "\" check " + std::to_string(c.addCheckDigit));
    const DataCheck check = CheckBarcodeData(c.symbology, c.data, c.addCheckDigit);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.Encodable(), c.fault == DataFault::None);
    EXPECT_EQ(check.character, c.character);
    EXPECT_EQ(check.expected, c.expected);
    if (c.fault == DataFault::Length) {
      EXPECT_EQ(check.count, c.count);
      EXPECT_EQ(check.fewest, c.fewest);
      EXPECT_EQ(check.most, c.most);
    }
  }
}

// Every entry whose full length ends in a check digit: the right one is
// taken and a wrong one refused, naming the digit the number needs, with
// the check flag on and off; with the flag, the number without its check
// digit gets it added.
TEST(CheckBarcodeData, AFullNumbersCheckDigitIsVerifiedNeverReplaced) {
  struct Number {
    int32_t symbology;
    std::string withoutCheck;
    char check;
  };
  const Number numbers[] = {
      {12, "692179419893", '0'},      {13, "6901234", '1'},          {30, "00123456789", '5'},
      {31, "0123456", '5'},           {31, "1123456", '2'},          {32, "012345", '7'},
      {33, "012345", '4'},            {25, "123456", '2'},           {26, "00718908562723189", '6'},
      {26, "(00)00718908562723189", '6'}, {29, "1540014128876", '3'}, {36, "1061414100041", '5'},
      {36, "(01)1061414100041", '5'},
  };
  for (const Number& n : numbers)
    for (int32_t flag : {0, 1}) {
      SCOPED_TRACE(std::to_string(n.symbology) + " " + n.withoutCheck + " check " + std::to_string(flag));
      EXPECT_TRUE(CheckBarcodeData(n.symbology, n.withoutCheck + n.check, flag).Encodable());
      for (char wrong = '0'; wrong <= '9'; ++wrong) {
        if (wrong == n.check) continue;
        const DataCheck check = CheckBarcodeData(n.symbology, n.withoutCheck + wrong, flag);
        EXPECT_EQ(check.fault, DataFault::CheckDigit) << wrong;
        EXPECT_EQ(check.character, std::string(1, wrong));
        EXPECT_EQ(check.expected, std::string(1, n.check));
      }
      if (flag == 1) EXPECT_TRUE(CheckBarcodeData(n.symbology, n.withoutCheck, flag).Encodable());
    }
}

// A cell whose bytes were no UTF-8 comes in with U+FFFD in their place: no
// entry encodes it, whatever else the data holds.
TEST(CheckBarcodeData, BytesThatWereNoTextAreRefusedByEveryEntry) {
  const std::string notText = platform::OutsideUtf8ToGbk("CAF\xC9");
  ASSERT_EQ(notText, "CAF" + std::string(platform::kReplacementCharacter));
  EXPECT_EQ(platform::Utf8ToGbk("CAF\xC9"), "CAF?");  // elsewhere still shown as before
  for (int32_t symbology = 0; symbology < kSymbologyCount; ++symbology)
    for (const std::string& data : {notText, "12" + platform::OutsideUtf8ToGbk("\xFF") + "34"}) {
      const DataCheck check = CheckBarcodeData(symbology, data, 1);
      EXPECT_EQ(check.fault, DataFault::NotText) << symbology;
      EXPECT_EQ(check.character, platform::kReplacementCharacter);
    }
}

TEST(CheckBarcodeData, BlankDataIsEmptyForEveryEntry) {
  for (int32_t symbology = 0; symbology < kSymbologyCount; ++symbology)
    for (const std::string data : {"", " ", "  ", "\xA1\xA1"})  // a full-width space too
      for (int32_t check : {0, 1})
        EXPECT_EQ(CheckBarcodeData(symbology, data, check).fault, DataFault::Empty) << symbology << " \"" << data << "\"";
}

// Data every entry encodes: eight digits, or what the EAN/UPC lengths want
// (without the check digit, which is added).
std::string Encodable(int32_t symbology) {
  switch (symbology) {
    case 12: return "692665238518";
    case 13: return "6901234";
    case 31: return "123456";
    case 25: return "123456";
    case 30: return "00123456789";
    case 32: case 33: return "012345";
    case 34: return "12";
    case 35: return "12345";
    default: return "12345678";
  }
}

TEST(DrawBarcode, DrawsOnlyWhatItEncodesAndSaysWhyNot) {
  for (int32_t symbology = 0; symbology < kSymbologyCount; ++symbology) {
    SCOPED_TRACE(symbology);
    BarcodeRequest request;
    request.box = {0, 0, 6000, 2000};
    request.symbology = symbology;
    platform::RecordingSurface surface;
    request.surface = &surface;

    request.data = Encodable(symbology);
    EXPECT_TRUE(DrawBarcode(request).Encodable());
    EXPECT_FALSE(surface.Rectangles().empty());

    for (const std::string& refused : {Encodable(symbology) + kZhong, std::string()}) {
      surface.Clear();
      request.data = refused;
      const DataCheck check = DrawBarcode(request);
      EXPECT_EQ(check.fault, refused.empty() ? DataFault::Empty : DataFault::Character);
      EXPECT_EQ(check.character, refused.empty() ? "" : kZhong);
      EXPECT_TRUE(surface.Calls().empty()) << surface.Calls().size() << " calls";
    }
  }
}

// A symbol whose narrowest bar or space falls under what readers read at
// the output's dots is too dense: 2.4 dots for symbols of modules, 4 for
// those of narrow and wide elements; at 600 dpi a dot is 4.23 units. Code
// 128 B of ten characters is 145 modules (start, ten, check, stop), so a
// box of 1595 units gives modules of 11 and one of 1450 modules of 10;
// Code 39 of "ABCD" with its check character and quiet zones is 110 narrow
// widths, so 1870 units give narrow elements of 17 and 1760 ones of 16; at
// every rotation.
TEST(CheckBarcodeDensity, ANarrowestElementUnderTheReadableWidthIsTooDense) {
  constexpr double kDot = 2540.0 / 600;
  struct Case {
    int32_t symbology;
    std::string data;
    int32_t length;
    bool dense;
  };
  const Case cases[] = {
      {8, "ABCDEFGHIJ", 1595, false},
      {8, "ABCDEFGHIJ", 1450, true},
      {8, "ABCDEFGHIJ", 725, true},  // modules of 5 units, over one dot
      {3, "ABCD", 1870, false},
      {3, "ABCD", 1760, true},
      {9, std::string(1000, '7'), 4000, true},  // the long serial number in a 40 mm box
      {9, "123456789012", 4000, false},
      {12, "692179419893", 4000, false},
      {12, "692179419893", 1000, true},
      {3, std::string(80, 'A'), 4000, true},
      {0, "12345678", 4000, false},
  };
  for (const Case& c : cases)
    for (int32_t rotation : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::to_string(c.symbology) + " " + std::to_string(c.data.size()) + " digits in " +
                   std::to_string(c.length) + " at " + std::to_string(rotation));
      BarcodeRequest request;
      request.symbology = c.symbology;
      request.data = c.data;
      request.rotation = rotation;
      const bool along = rotation == 0 || rotation == 180;
      request.box = {100, 200, 100 + (along ? c.length : 1500), 200 + (along ? 1500 : c.length)};
      platform::RecordingSurface surface;
      request.surface = &surface;
      ASSERT_TRUE(CheckBarcodeData(c.symbology, c.data, 1).Encodable());
      EXPECT_EQ(CheckBarcodeDensity(request, kDot).fault, c.dense ? DataFault::TooDense : DataFault::None);
      EXPECT_TRUE(surface.Only(platform::RecordingSurface::Op::FillRectangle).empty());  // only measured
    }
}

}  // namespace
}  // namespace barcode
