// Australia Post 4-state: the GF(64) Reed-Solomon parity (against an
// independent reference and the published examples), the table storage, the
// four formats and their drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "barcode/barcode.h"
#include "barcode/encoders.h"
#include "barcode/postal/postal.h"
#include "platform/recording_surface.h"

using barcode::BarcodeRect;
using barcode::BarcodeRequest;
using platform::RecordingSurface;
using Parity = std::array<int32_t, 4>;

namespace postaltest {
// Builds a request for the given symbology, data, surface and box with showText set to 0. Tests
// that want text set showText, alignment and rotation on the returned value before drawing.
barcode::BarcodeRequest PostalRequest(int32_t symbology, const std::string& data, platform::DrawingSurface& surface,
                                      const BarcodeRect& box);
// Reads the drawn rectangles back as one state digit per bar, in sorted order. It only reads a
// symbol drawn at 0 degrees whose bar band runs from lo to hi.
std::string FourStateBarsDrawn(const RecordingSurface& surface, int32_t lo, int32_t hi);
}

namespace {

// --- An independent Reed-Solomon reference --------------------------------
// Built the textbook way: log and antilog tables of GF(64) over x^6 + x + 1,
// the generator as the product of (x + a^i) for i = 1..4, and the parity as
// the remainder of the long division of D(x) x^4 by it.
class ReferenceCode {
 public:
  // Each left shift multiplies by a. When bit 6 appears, XOR with 67 (x^6 + x + 1) brings the
  // value back below 64; for example a^5 = 32 doubles to 64, and 64 ^ 67 = 3, so a^6 = 3. Every
  // power is stored twice, so Multiply can index log a + log b (at most 124) without a modulo.
  ReferenceCode() {
    int32_t v = 1;
    for (int32_t i = 0; i < 63; ++i) {
      exp_[i] = exp_[i + 63] = v;
      log_[v] = i;
      v <<= 1;
      if (v & 64) v ^= 67;
    }
    // Each round multiplies by (x + a^i). The old coefficient j stays at j (the x term) and adds
    // coefficient times a^i at j + 1. After four rounds the five coefficients are {1, 30, 29, 17,
    // 48}, as checked below.
    generator_ = {1};  // highest power first
    for (int32_t i = 1; i <= 4; ++i) {
      std::vector<int32_t> next(generator_.size() + 1, 0);
      for (size_t j = 0; j < generator_.size(); ++j) {
        next[j] ^= generator_[j];
        next[j + 1] ^= Multiply(generator_[j], exp_[i]);
      }
      generator_ = next;
    }
  }
  // Zero has no logarithm, so it must be caught before the lookup. Example: 2 x 32 gives log 1 +
  // log 5, and exp_[6] = 3, which matches m[2][32] further down.
  int32_t Multiply(int32_t a, int32_t b) const { return a == 0 || b == 0 ? 0 : exp_[log_[a] + log_[b]]; }
  const std::vector<int32_t>& Generator() const { return generator_; }
  // Long division in place. work holds D(x) followed by four zeros. For each data place, the
  // leading coefficient times generator terms 1 to 4 is XORed into the next four places. Term 0 is
  // 1, so the lead place is simply never read again. The last four places are the remainder, and
  // empty data gives four zeros.
  Parity ParityOf(const std::vector<int32_t>& data) const {
    std::vector<int32_t> work = data;
    work.resize(data.size() + 4, 0);
    for (size_t i = 0; i < data.size(); ++i) {
      const int32_t lead = work[i];
      for (size_t j = 1; j < 5; ++j) work[i + j] ^= Multiply(generator_[j], lead);
    }
    return {work[data.size()], work[data.size() + 1], work[data.size() + 2], work[data.size() + 3]};
  }

 private:
  // Two copies of the 63 nonzero powers. log_[0] stays 0 and is never used, because Multiply tests
  // for zero first.
  int32_t exp_[126] = {};
  int32_t log_[64] = {};
  std::vector<int32_t> generator_;
};

// A sentinel meaning "use the size of data". INT32_MIN is used so that any other count, including
// a negative one such as -3, can still be passed explicitly.
constexpr int32_t kWholeData = std::numeric_limits<int32_t>::min();

Parity ParityOf(const std::vector<int32_t>& data, int32_t count = kWholeData) {
  // Every entry starts at -1, so an entry the code under test fails to write shows up as a
  // mismatch.
  Parity parity{-1, -1, -1, -1};
  if (count == kWholeData) count = static_cast<int32_t>(data.size());
  EXPECT_EQ(barcode::AustraliaPostReedSolomonParity(count, data, parity), 0);
  return parity;
}

// --- Symbols and parity ---------------------------------------------------

TEST(AustraliaPostSymbols, BarsAndSymbols) {
  struct Case {
    std::string bars;
    int32_t symbol;
  };
  // Three bars read as base-4 digits, most significant first: "013" = 0·16 + 1·4 + 3 = 7, and
  // "122" = 16 + 8 + 2 = 26. A wrong length, a digit 4, a space, an empty string or other bytes
  // all give 0.
  const Case cases[] = {{"000", 0},  {"013", 7}, {"122", 26}, {"333", 63}, {"3", 0},
                        {"0133", 0}, {"014", 0}, {"", 0},     {"1 3", 0},  {"\xB0\xB0\xB0", 0}};
  for (const Case& c : cases) EXPECT_EQ(barcode::AustraliaPostBarsToSymbol(c.bars), c.symbol) << c.bars;
  for (int32_t s = 0; s < 64; ++s)
    EXPECT_EQ(barcode::AustraliaPostBarsToSymbol(barcode::AustraliaPostSymbolToBars(s)), s);
  EXPECT_EQ(barcode::AustraliaPostSymbolToBars(0), "000");
  EXPECT_EQ(barcode::AustraliaPostSymbolToBars(7), "013");
  EXPECT_EQ(barcode::AustraliaPostSymbolToBars(63), "333");
  // Symbols outside 0..63 have no bars, so the result is empty.
  EXPECT_EQ(barcode::AustraliaPostSymbolToBars(64), "");
  EXPECT_EQ(barcode::AustraliaPostSymbolToBars(-1), "");
}

TEST(AustraliaPostParity, WorkedValues) {
  EXPECT_EQ(ParityOf({}), (Parity{0, 0, 0, 0}));
  EXPECT_EQ(ParityOf({0, 0, 0, 0, 0, 0, 0}), (Parity{0, 0, 0, 0}));
  // The remainder of x^4 by g is g minus its leading term. In characteristic 2, minus equals plus,
  // so the result is the generator's lower four coefficients.
  EXPECT_EQ(ParityOf({1}), (Parity{30, 29, 17, 48}));
  // These seven symbols are the 21 data bars of the sample standard format, read three at a time:
  // "010" = 4, "101" = 17, …, "223" = 43.
  EXPECT_EQ(ParityOf({4, 17, 9, 5, 26, 9, 43}), (Parity{26, 44, 19, 15}));
  EXPECT_EQ(ParityOf({27, 1, 9, 5, 26, 9, 40, 3, 30, 60, 15, 19}), (Parity{51, 36, 38, 46}));
  // A codeword, data followed by its own parity, divides evenly.
  EXPECT_EQ(ParityOf({4, 17, 9, 5, 26, 9, 43, 26, 44, 19, 15}), (Parity{0, 0, 0, 0}));
}

TEST(AustraliaPostParity, AgreesWithAnIndependentReference) {
  const ReferenceCode reference;
  EXPECT_EQ(reference.Generator(), (std::vector<int32_t>{1, 30, 29, 17, 48}));
  uint32_t seed = 12345;
  // A linear congruential generator. Bits 16 to 21 of the state give a symbol from 0 to 63, and
  // the fixed seed makes every run draw the same rounds.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 63);
  };
  for (int32_t round = 0; round < 300; ++round) {
    // round % 28 cycles the data length from 0 to 27, covering empty input and the full 27-symbol
    // limit.
    std::vector<int32_t> data(static_cast<size_t>(round % 28));
    for (int32_t& s : data) s = next();
    EXPECT_EQ(ParityOf(data), reference.ParityOf(data)) << "round " << round;
    // And the codeword it makes has all four roots.
    std::vector<int32_t> codeword = data;
    for (int32_t p : ParityOf(data)) codeword.push_back(p);
    // A longer codeword is skipped because the parity reads at most 27 symbols, as the next test
    // shows; dividing it would not use all of it.
    if (codeword.size() <= 27) {
      EXPECT_EQ(ParityOf(codeword), (Parity{0, 0, 0, 0})) << "round " << round;
    }
  }
}

TEST(AustraliaPostParity, StaysInsideItsTablesOnAnyInput) {
  const std::vector<int32_t> thirty(30, 5);
  const std::vector<int32_t> first27(thirty.begin(), thirty.begin() + 27);
  // Any count above 27, whether 28 or a million, uses only the first 27 symbols.
  EXPECT_EQ(ParityOf(thirty, 28), ParityOf(first27));
  EXPECT_EQ(ParityOf(thirty, 1000000), ParityOf(first27));
  EXPECT_EQ(ParityOf({7, 8, 9}, 10), ParityOf({7, 8, 9}));  // count beyond the data given
  // A negative count reads no symbols, so the parity is zero.
  EXPECT_EQ(ParityOf({7, 8, 9}, -3), (Parity{0, 0, 0, 0}));
  // Symbols are taken modulo 64.
  EXPECT_EQ(ParityOf({64 + 1, -1}), ParityOf({1, 63}));
  // 1000000 is 15625 x 64, so the masked symbol is 0 and the parity is the same as for a zero
  // symbol.
  EXPECT_EQ(ParityOf({1000000}), ParityOf({1000000 & 63}));
}

TEST(AustraliaPostTables, HoldTheFieldAfterAParityComputation) {
  // The tables are process-wide and are filled by a computation, so one is run before they are
  // read.
  ParityOf({1, 2, 3});
  const barcode::GfMultiplyTable* table = barcode::AustraliaPostGfMultiplyTable();
  const barcode::GfGenerator* generator = barcode::AustraliaPostGfGenerator();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(generator, nullptr);
  // The stored generator is lowest power first, the reverse of the reference's order.
  EXPECT_EQ(*generator, (barcode::GfGenerator{48, 17, 29, 30, 1}));
  const auto& m = *table;
  EXPECT_EQ(m[2][32], 3);
  EXPECT_EQ(m[5][7], 27);
  EXPECT_EQ(m[63][63], 42);
  const ReferenceCode reference;
  for (int32_t a = 0; a < 64; ++a)
    for (int32_t b = 0; b < 64; ++b) {
      // All 4096 products match the reference field. The symmetry and the zero and identity rows
      // are checked as well.
      ASSERT_EQ(m[a][b], reference.Multiply(a, b)) << a << " x " << b;
      ASSERT_EQ(m[a][b], m[b][a]);
    }
  for (int32_t b = 0; b < 64; ++b) {
    EXPECT_EQ(m[0][b], 0);
    EXPECT_EQ(m[1][b], b);
  }
}

// The tables are shared by every test in the process. This test ends with them freed, and later
// computations rebuild them, as shown below.
TEST(AustraliaPostTables, StorageMadeAtStartUpAndReleasedAtExit) {
  barcode::AllocateAustraliaPostGfTables();
  ASSERT_NE(barcode::AustraliaPostGfMultiplyTable(), nullptr);
  ASSERT_NE(barcode::AustraliaPostGfGenerator(), nullptr);
  // Freshly allocated storage is all zero until a computation fills it.
  for (const auto& row : *barcode::AustraliaPostGfMultiplyTable())
    for (int32_t v : row) ASSERT_EQ(v, 0);
  EXPECT_EQ(*barcode::AustraliaPostGfGenerator(), (barcode::GfGenerator{0, 0, 0, 0, 0}));

  barcode::FreeAustraliaPostGfTables();
  EXPECT_EQ(barcode::AustraliaPostGfMultiplyTable(), nullptr);
  EXPECT_EQ(barcode::AustraliaPostGfGenerator(), nullptr);
  barcode::FreeAustraliaPostGfTables();  // a second release is harmless

  // Without any storage the computation builds its own tables.
  EXPECT_EQ(ParityOf({4, 17, 9, 5, 26, 9, 43}), (Parity{26, 44, 19, 15}));
  ASSERT_NE(barcode::AustraliaPostGfMultiplyTable(), nullptr);
  EXPECT_EQ((*barcode::AustraliaPostGfMultiplyTable())[5][7], 27);

  // Each computation rebuilds them, with the same values.
  barcode::AllocateAustraliaPostGfTables();
  EXPECT_EQ(ParityOf({1}), (Parity{30, 29, 17, 48}));
  EXPECT_EQ((*barcode::AustraliaPostGfMultiplyTable())[63][63], 42);
  barcode::FreeAustraliaPostGfTables();
}

// --- The encoder ----------------------------------------------------------

struct Encoded {
  std::string pattern, controlCode, parityText;
};

Encoded Encode(int32_t kind, const std::string& sortingCode, const std::string& customer = "Aus 4") {
  Encoded e;
  // The control code and parity text come back through the reference arguments, and the pattern is
  // the return value.
  e.pattern = barcode::EncodeAustraliaPost(kind, e.controlCode, sortingCode, customer, e.parityText);
  return e;
}

TEST(AustraliaPostEncode, TheFourFormatsOfTheSampleData) {
  struct Case {
    int32_t kind;
    std::string pattern, controlCode, parityText;
  };
  // Each pattern is made of start "13", four control bars, two bars per sorting digit, any
  // customer bars, "3" fillers, four 3-bar parity symbols and stop "13". The standard format adds
  // up to 2 + 4 + 16 + 1 + 12 + 2 = 37 bars. The parity text puts one space before each symbol.
  const Case cases[] = {
      {0, "13" "0101" "0102101112202122" "3" "122230103033" "13", "11", " 26 44 19 15"},
      {1, "13" "1230" "0102101112202122" "000313233003310" "3" "303210212232" "13", "59", " 51 36 38 46"},
      {2, "13" "2002" "0102101112202122" "000313233003310" "3333333333333333" "123101203223" "13", "62",
       " 27 17 35 43"},
      {3, "13" "1112" "0102101112202122" "3" "313212223021" "13", "45", " 55 38 43 9"},
  };
  for (const Case& c : cases) {
    const Encoded e = Encode(c.kind, "12345678");
    EXPECT_EQ(e.pattern, c.pattern) << c.kind;
    EXPECT_EQ(e.controlCode, c.controlCode) << c.kind;
    EXPECT_EQ(e.parityText, c.parityText) << c.kind;
  }
  // Counted as above, with 15 customer bars: 37 for standard, 52 for format 1, and 67 for format 2
  // (which also has 16 fillers).
  EXPECT_EQ(Encode(0, "12345678").pattern.size(), 37u);
  EXPECT_EQ(Encode(1, "12345678").pattern.size(), 52u);
  EXPECT_EQ(Encode(2, "12345678").pattern.size(), 67u);
}

TEST(AustraliaPostEncode, PublishedExamples) {
  // Customer Barcoding Technical Specifications, diagram 1: standard customer barcode, DPID 96184209.
  EXPECT_EQ(Encode(0, "96184209").pattern, "1301013020012211020030320032121231213");
  // A Guide to Printing the 4-State Barcode, figure 3: DPID 39549554.
  EXPECT_EQ(Encode(0, "39549554").pattern, "1301011030121130121211331210131132213");
  // The same guide, figure 4: customer barcode 2, DPID 56439111, customer information "ABA 9".
  const Encoded figure4 = Encode(1, "56439111", "ABA 9");
  // The customer information "ABA 9" fills the 15 customer bars exactly, so no trackers stand
  // between it and the filler.
  EXPECT_EQ(figure4.pattern, "1312301220111030010101000001000003322331012100033113");
  EXPECT_EQ(figure4.parityText, " 52 25 0 61");
  // Reply paid and customer barcode 3 as drawn by other published generators.
  EXPECT_EQ(Encode(3, "12345678").pattern, "1311120102101112202122331321222302113");
  EXPECT_EQ(Encode(2, "32211324", "aBCd#F hIz").pattern,
            "1320021002020101100211023001002032013012003123022333302112001133213");
  EXPECT_EQ(Encode(1, "32211324", "Ab #2").pattern, "1312301002020101100211000030003013301312322013213113");
}

TEST(AustraliaPostEncode, BytesThatAreNotDigits) {
  const Encoded letter = Encode(0, "1234567A");
  // The letter is dropped, leaving seven digits (14 bars). Three filler bars bring the data to 21
  // bars, and the pattern keeps 37.
  EXPECT_EQ(letter.pattern, "13" "0101" "01021011122021" "3" "33" "020002020132" "13");
  EXPECT_EQ(letter.pattern.size(), 37u);
  EXPECT_EQ(letter.parityText, " 8 2 8 30");

  const Encoded none = Encode(0, "ABCDEFGH");
  // No digits at all: after the control code, two fillers make 6 data bars (two symbols), so this
  // pattern has only 22 bars.
  EXPECT_EQ(none.pattern, "13" "0101" "3" "3" "131002322231" "13");
  EXPECT_EQ(none.parityText, " 29 2 58 45");
  EXPECT_EQ(Encode(0, "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4").pattern, none.pattern);

  // A customer byte outside the C table adds nothing; the trackers keep the length.
  EXPECT_EQ(Encode(1, "12345678", "A!").pattern.size(), 52u);
  // Offset 22 is just past the start bars, control bars and digits. "A" gives "000", and the rest
  // of the 15 customer bars plus the filler are trackers.
  EXPECT_EQ(Encode(1, "12345678", "A!").pattern.substr(22, 16), "000" "3333333333333");
}

TEST(AustraliaPostEncode, RefusesWhatItCannotEncode) {
  struct Case {
    int32_t kind;
    std::string sortingCode, customer;
  };
  // Refused inputs: a sorting code that is not eight bytes long, customer text longer than 5
  // characters for format 1 or 10 for format 2, and a kind outside 0 to 3.
  const Case cases[] = {
      {0, "1234567", ""},     {0, "123456789", ""}, {0, "", ""},       {3, "1234567", ""},
      {1, "12345678", "ABCDEF"}, {2, "12345678", "ABCDEFGHIJK"}, {4, "12345678", ""}, {-1, "12345678", ""},
  };
  for (const Case& c : cases) {
    std::string controlCode = "kept", parityText = "kept";
    EXPECT_EQ(barcode::EncodeAustraliaPost(c.kind, controlCode, c.sortingCode, c.customer, parityText), "");
    // On refusal, both output strings are left untouched.
    EXPECT_EQ(controlCode, "kept");
    EXPECT_EQ(parityText, "kept");
  }
  // The short formats never look at the customer information.
  EXPECT_EQ(Encode(0, "12345678", std::string(50, 'x')).pattern, Encode(0, "12345678").pattern);
  EXPECT_EQ(Encode(2, "12345678", "ABCDEFGHIJ").pattern.size(), 67u);
}

TEST(AustraliaPostTables, NAndCTables) {
  // The N table takes exactly one digit and gives two bars. Anything else gives an empty result.
  EXPECT_EQ(barcode::AustraliaPostNTableBars("0"), "00");
  EXPECT_EQ(barcode::AustraliaPostNTableBars("9"), "30");
  EXPECT_EQ(barcode::AustraliaPostNTableBars("A"), "");
  EXPECT_EQ(barcode::AustraliaPostNTableBars("12"), "");
  EXPECT_EQ(barcode::AustraliaPostCTableBars("A"), "000");
  EXPECT_EQ(barcode::AustraliaPostCTableBars("a"), "023");
  EXPECT_EQ(barcode::AustraliaPostCTableBars("0"), "222");
  EXPECT_EQ(barcode::AustraliaPostCTableBars(" "), "003");
  EXPECT_EQ(barcode::AustraliaPostCTableBars("#"), "013");
  EXPECT_EQ(barcode::AustraliaPostCTableBars("!"), "");
  EXPECT_EQ(barcode::AustraliaPostCTableBars(""), "");
  // The 64 keys give the 64 symbols once each.
  std::vector<int32_t> symbols;
  // The 64 keys are the letters in both cases, the ten digits, space and "#". Sorting their
  // symbols must give 0 to 63 exactly.
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 #"))
    symbols.push_back(barcode::AustraliaPostBarsToSymbol(barcode::AustraliaPostCTableBars(std::string(1, c))));
  std::sort(symbols.begin(), symbols.end());
  for (int32_t s = 0; s < 64; ++s) EXPECT_EQ(symbols[static_cast<size_t>(s)], s);
}

// --- Drawing --------------------------------------------------------------

BarcodeRequest Request(int32_t symbology, const std::string& data, RecordingSurface& surface,
                       const BarcodeRect& box = {0, 0, 7300, 2100}) {
  // The default box is 7300 by 2100, which holds 37 bars at width 100.
  return postaltest::PostalRequest(symbology, data, surface, box);
}

TEST(AustraliaPostDraw, EveryEntryDrawsItsFormat) {
  struct Case {
    int32_t symbology, kind;
    std::string text;
    float length;
  };
  // Entries 0, 1, 22 and 23 draw formats 0, 1, 2 and 3 respectively.
  const Case cases[] = {
      {0, 0, "11 12345678 26 44 19 15", 7300},
      {1, 1, "59 12345678 51 36 38 46", 10300},
      {22, 2, "62 12345678 27 17 35 43", 13300},
      {23, 3, "45 12345678 55 38 43 9", 7300},
  };
  for (const Case& c : cases) {
    // Bar width 100 in each: 37, 52 and 67 bars need 73, 103 and 133 widths.
    const BarcodeRect box{0, 0, static_cast<int32_t>(c.length), 2100};
    RecordingSurface surface;
    barcode::EncodeBarcode(Request(c.symbology, "12345678", surface, box));
    EXPECT_EQ(postaltest::FourStateBarsDrawn(surface, 0, 2100), Encode(c.kind, "12345678").pattern);
    // The second bar starts one gap past the first: 100 + 100 = 200.
    EXPECT_EQ(surface.Rectangles()[1][0], 200) << c.symbology;

    RecordingSurface text;
    BarcodeRequest r = Request(c.symbology, "12345678", text, box);
    r.showText = 1;
    r.textAlign = barcode::AlignLeft;
    r.addCheckDigit = 0;  // not handed over: the parity is always there
    barcode::EncodeBarcode(r);
    const auto writes = text.Only(RecordingSurface::Op::WriteTextAt);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].text, c.text);
    // The text is left aligned, starting four bar widths (4 x 100) in from the box edge.
    EXPECT_EQ(writes[0].a, 400);  // four bar widths in
    EXPECT_EQ(writes[0].b, 2100 - 300 - 100);
  }
}

TEST(AustraliaPostDraw, PublishedStandardCustomerBarcodesThroughTheDispatcher) {
  using Example = std::pair<std::string, std::string>;
  for (const auto& [data, bars] : {Example{"96184209", "1301013020012211020030320032121231213"},
                                   Example{"39549554", "1301011030121130121211331210131132213"}}) {
    RecordingSurface surface;
    barcode::EncodeBarcode(Request(0, data, surface));
    EXPECT_EQ(postaltest::FourStateBarsDrawn(surface, 0, 2100), bars);
  }
}

TEST(AustraliaPostDraw, SpreadTextAndTheTextBand) {
  RecordingSurface surface;
  BarcodeRequest r = Request(0, "12345678", surface);
  r.showText = 1;
  barcode::EncodeBarcode(r);
  // Band 0..1600 below the text of 300 + 200.
  EXPECT_EQ(surface.Rectangles().front(), (std::vector<int32_t>{0, 0, 100, 990}));  // start ascender
  const auto writes = surface.Only(RecordingSurface::Op::WriteTextAt);
  const std::string text = "11 12345678 26 44 19 15";
  ASSERT_EQ(writes.size(), text.size());
  // From four bar widths in, step trunc((7300 - 8 x 100) / 23) = 282.
  for (size_t k = 0; k < writes.size(); ++k) {
    // With showText set, each character is written on its own at an even step. The step is 282,
    // the truncated value of (7300 - 800) / 23, and 23 is the text's length.
    EXPECT_EQ(writes[k].a, static_cast<int32_t>(400 + 282 * k));
    EXPECT_EQ(writes[k].text, text.substr(k, 1));
  }
}

TEST(AustraliaPostDraw, TurnedSymbols) {
  // 180: the leftmost bar is the last stop bar, a tracker; the rightmost the
  // first start bar, an ascender reaching the bottom.
  RecordingSurface upside;
  BarcodeRequest r = Request(0, "12345678", upside);
  r.rotation = 180;
  barcode::EncodeBarcode(r);
  // At 180 the bar order reverses. The tracker keeps 800 to 1300 and the ascender runs from 800 to
  // the bottom edge.
  EXPECT_EQ(upside.Rectangles().front(), (std::vector<int32_t>{0, 800, 100, 1300}));
  EXPECT_EQ(upside.Rectangles().back(), (std::vector<int32_t>{7200, 800, 7300, 2100}));

  // 90: the start bars are at the top; the ascender reaches the right.
  RecordingSurface turned;
  r = Request(0, "12345678", turned, {0, 0, 2100, 7300});
  r.rotation = 90;
  barcode::EncodeBarcode(r);
  // At 90 the bars run down the box. The first, an ascender, reaches the right edge, and the
  // second, a tracker, sits one gap lower at 200 to 300.
  EXPECT_EQ(turned.Rectangles().front(), (std::vector<int32_t>{800, 0, 2100, 100}));
  EXPECT_EQ(turned.Rectangles()[1], (std::vector<int32_t>{800, 200, 1300, 300}));
}

TEST(AustraliaPostDraw, DataOfAnotherLengthDrawsOnlyItsTextInsideTheBox) {
  const BarcodeRect wide{1000, 1000, 8000, 3000}, tall{1000, 1000, 3000, 8000};
  for (const std::string data : {"1234567", "", "123456789"})
    for (int32_t rotation : {0, 90, 180, 270})
      for (int32_t align : {0, 1, 2, 3})
        for (int32_t side : {0, 1}) {
          const BarcodeRect& box = rotation == 90 || rotation == 270 ? tall : wide;
          RecordingSurface surface;
          BarcodeRequest r = Request(0, data, surface, box);
          r.showText = 1;
          r.rotation = rotation;
          r.textAlign = align;
          r.textSide = side;
          barcode::EncodeBarcode(r);
          // Data that is not eight digits draws no bars. Only " " followed by the data is written,
          // and every write must land inside the box for every rotation, alignment and side.
          EXPECT_TRUE(surface.Rectangles().empty());
          std::string shown;
          for (const auto& w : surface.Only(RecordingSurface::Op::WriteTextAt)) {
            shown += w.text;
            EXPECT_GE(w.a, box.left) << data << " " << rotation << " " << align;
            EXPECT_LE(w.a, box.right) << data << " " << rotation << " " << align;
            EXPECT_GE(w.b, box.top) << data << " " << rotation << " " << align;
            EXPECT_LE(w.b, box.bottom) << data << " " << rotation << " " << align;
          }
          EXPECT_EQ(shown, " " + data);
        }
}

// The sorting code the bars of a standard customer barcode carry: after the
// start bars and the format control code, one digit a pair of bars.
std::string SortingCodeOfBars(const std::string& bars) {
  static const std::string kPairs[10] = {"00", "01", "02", "10", "11", "12", "20", "21", "22", "30"};
  std::string digits;
  // Bar 6 is the first sorting bar, and the loop stops at bar 22, after eight pairs. A pair
  // matching no digit adds nothing.
  for (size_t at = 6; at + 2 <= 22 && at + 2 <= bars.size(); at += 2)
    for (int d = 0; d < 10; ++d)
      if (bars.compare(at, 2, kPairs[d]) == 0) digits += static_cast<char>('0' + d);
  return digits;
}

// A character outside the digits is left out of the bars and the text alike
// (a GBK character whole); the text shows the sorting code the bars carry.
TEST(AustraliaPostDraw, TheTextIsWhatTheBarsCarry) {
  const std::string published = "1301013020012211020030320032121231213";  // DPID 96184209
  // Stray letters, multibyte pairs, a trailing space and a dash are all left out. All three inputs
  // therefore draw the same bars as the plain eight digits.
  for (const std::string data : {"96A18" "\xD6\xD0" "4209", "96184209 ", "\x81\x30\x81\x30" "96-184209"}) {
    RecordingSurface surface;
    barcode::EncodeBarcode(Request(0, data, surface));
    const std::string bars = postaltest::FourStateBarsDrawn(surface, 0, 2100);
    EXPECT_EQ(bars, published) << data;

    RecordingSurface text;
    BarcodeRequest r = Request(0, data, text);
    r.showText = 1;
    r.textAlign = barcode::AlignLeft;
    barcode::EncodeBarcode(r);
    const auto writes = text.Only(RecordingSurface::Op::WriteTextAt);
    ASSERT_EQ(writes.size(), 1u) << data;
    // The shown text is built from the bars themselves, so it cannot carry a digit the bars do
    // not.
    EXPECT_EQ(writes[0].text, "11 " + SortingCodeOfBars(bars) + Encode(0, "96184209").parityText) << data;
  }
  // Seven digits once the letter is left out: no symbol, and the text has no
  // letter the bars could not carry.
  RecordingSurface surface;
  BarcodeRequest r = Request(0, "1234567A", surface);
  r.showText = 1;
  r.textAlign = barcode::AlignLeft;
  // Here the drawing entry drops the letter before encoding and finds only seven digits, so it
  // draws no bars. Called directly, the encoder gives this same input a 37-bar pattern.
  barcode::EncodeBarcode(r);
  EXPECT_TRUE(surface.Rectangles().empty());
  ASSERT_EQ(surface.Only(RecordingSurface::Op::WriteTextAt).size(), 1u);
  EXPECT_EQ(surface.Only(RecordingSurface::Op::WriteTextAt)[0].text, " 1234567");
}

TEST(AustraliaPostDraw, UnknownSymbologyOrRotationDrawsNothingUnsafe) {
  RecordingSurface surface;
  // Symbology 5 is not one of the four entries above. No bars are drawn, but the text is still
  // written.
  barcode::DrawAustraliaPost4State(surface, 5, "12345678", 0, 1, 0, 0, "", "", barcode::AlignLeft,
                                   {0, 0, 7300, 2100}, 1.0f);
  EXPECT_TRUE(surface.Rectangles().empty());
  EXPECT_EQ(surface.Only(RecordingSurface::Op::WriteTextAt)[0].text, " 12345678");

  RecordingSurface slanted;
  BarcodeRequest r = Request(0, "12345678", slanted);
  r.showText = 1;
  r.rotation = 45;
  barcode::EncodeBarcode(r);
  // A rotation other than a multiple of 90 records nothing at all, not even the text.
  EXPECT_EQ(slanted.Transcript(), "");
}

}  // namespace
