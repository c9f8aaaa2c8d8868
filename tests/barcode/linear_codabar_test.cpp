// Codabar: start and stop characters from the data or drawn at random, the
// modulo-16 check, the symbol and its read-back.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "barcode/linear/codabar.h"
#include "linear_drawing.h"
#include "platform/random_source.h"

using namespace lineartest;

namespace {

constexpr int32_t kCodabar = 2;

// Hands out scripted draws and counts what the encoder asks for.
class ScriptedRandom : public platform::RandomSource {
 public:
  std::deque<int32_t> draws;
  int reseeds = 0;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  void ReseedFromClock() override { ++reseeds; }
  int32_t Next(int32_t lo, int32_t hi) override {
    ranges.emplace_back(lo, hi);
    if (draws.empty()) return lo;
    const int32_t k = draws.front();
    draws.pop_front();
    return k;
  }
};

class Codabar : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetRandomSource(&random_); }
  void TearDown() override { platform::SetRandomSource(nullptr); }
  // The text shown for the data when the two draws give k1 and k2.
  std::string Shown(const std::string& data, int32_t check, int32_t k1 = 1, int32_t k2 = 2) {
    random_.draws = {k1, k2};
    return ShownText(Request(kCodabar, data, check, 10000));
  }
  ScriptedRandom random_;
};

}  // namespace

TEST_F(Codabar, CheckCharacter) {
  struct Case {
    std::string body;
    std::string check;
  };
  const Case cases[] = {
      {"12345678", ":"},  // 36, 16 - 4 = 12
      {"", "0"},
      {"1", "+"},
      {"0", "0"},
      {"1A2", "/"},   // 1 + 16 + 2 = 19, 16 - 3 = 13
      {"a12b", "+"},  // -1 + 1 + 2 - 1 = 1
      {"x", "B"},     // -1 gives 17
      {std::string(18, 'x'), "C"},
      {std::string(19, 'x'), "D"},
      {std::string(16, 'x'), "0"},
      {std::string(20, 'x'), ""},  // 20: no character
      {"\xB0\xA1", "C"},           // two bytes outside the set: -2 gives 18
  };
  for (const Case& c : cases) EXPECT_EQ(barcode::CodabarCheckCharacter(c.body), c.check) << c.body;
}

TEST_F(Codabar, TableLookUps) {
  const std::string keys = "0123456789-$:/.+ABCD";
  for (int32_t v = 0; v < 20; ++v) {
    const std::string c = keys.substr(static_cast<size_t>(v), 1);
    EXPECT_EQ(barcode::CodabarValueChar(v), c);
    EXPECT_EQ(barcode::CodabarCharValue(c), v);
    EXPECT_EQ(barcode::CodabarCharElements(c).size(), 7u);
  }
  const std::pair<const char*, const char*> secondKeys[] = {{"T", "A"}, {"N", "B"}, {"*", "C"}, {"E", "D"}};
  for (const auto& [second, first] : secondKeys) {
    EXPECT_EQ(barcode::CodabarCharValue(second), barcode::CodabarCharValue(first));
    EXPECT_EQ(barcode::CodabarCharElements(second), barcode::CodabarCharElements(first));
  }
  EXPECT_EQ(barcode::CodabarValueChar(20), "");
  EXPECT_EQ(barcode::CodabarValueChar(-1), "");
  EXPECT_EQ(barcode::CodabarCharValue("a"), -1);
  EXPECT_EQ(barcode::CodabarCharValue("\xE5"), -1);
  EXPECT_EQ(barcode::CodabarCharElements("t"), "");
  for (const char* c : {"A", "B", "C", "D", "E", "N", "T", "*"}) EXPECT_EQ(barcode::IsCodabarStartStop(c), 1);
  for (const char* c : {"a", "", "AB", "1", "\xC1"}) EXPECT_EQ(barcode::IsCodabarStartStop(c), 0);
}

TEST_F(Codabar, SampleSymbol) {
  // "A", "12345678", "B": 10 characters and 9 spaces, 101 modules, 121 units.
  std::string expected = std::string(10, '0') + ElementsAsModules("NnWwNwN");
  const char* digits[] = {"NnNnWwN", "NnNwNnW", "WwNnNnN", "NnWnNwN",
                          "WnNnNwN", "NwNnNnW", "NwNnWnN", "NwWnNnN"};
  for (const char* d : digits) expected += "0" + ElementsAsModules(d);
  expected += "0" + ElementsAsModules("NwNwNnW") + std::string(10, '0');
  ASSERT_EQ(expected.size(), 121u);
  EXPECT_EQ(lineartest::DrawnSymbol(kCodabar, "A12345678B", 0, 121), expected);
  auto request = Request(kCodabar, "A12345678B", 0, 12100);
  EXPECT_EQ(ShownText(request), "A12345678B");

  // The check ":" goes before the stop character: 112 modules, 132 units.
  request.addCheckDigit = 1;
  const std::string withCheck =
      expected.substr(0, 100) + "0" + ElementsAsModules("WnNnWnW") + expected.substr(100);
  EXPECT_EQ(lineartest::DrawnSymbol(kCodabar, "A12345678B", 1, 132), withCheck);
  EXPECT_EQ(ShownText(request), "A12345678:B");
}

TEST_F(Codabar, StartAndStopCharacters) {
  struct Case {
    std::string data;
    int32_t check;
    int32_t k1, k2;
    std::string shown;
  };
  const Case cases[] = {
      {"1", 1, 3, 6, "C1+N"},       // both drawn: C and N
      {"AB", 1, 5, 5, "A0B"},       // both from the data, empty body
      {"A", 0, 5, 8, "A*"},         // the first draw is made all the same
      {"T123E", 0, 1, 1, "T123E"},  // the second keys stay in the text
      // An inner start/stop character and bytes outside the table are left
      // out of the bars, the check and the text: 1 + 2 = 3 gives "/".
      {"1A2", 1, 7, 4, "T12/D"},
      {"a12b", 1, 2, 2, "B12/B"},
      {"x", 1, 1, 1, "A0A"},  // never the start/stop character "B"
      {std::string(20, 'x'), 1, 1, 1, "A0A"},
      {"", 0, 8, 1, "*A"},
      {"", 1, 4, 4, "D0D"},
      {"*", 0, 1, 2, "*B"},  // one byte is the start character only
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.data, c.check, c.k1, c.k2), c.shown) << c.data;
}

TEST_F(Codabar, SecondKeysDrawTheirFirstKeysPatterns) {
  random_.draws = {1, 1, 1, 1};
  const auto second = Draw(Request(kCodabar, "T123E", 0, 10000)).Transcript();
  const auto first = Draw(Request(kCodabar, "A123D", 0, 10000)).Transcript();
  EXPECT_EQ(second, first);
}

TEST_F(Codabar, EveryCallReseedsAndDrawsTwice) {
  for (const std::string data : {"A1B", "1", ""}) {
    random_.reseeds = 0;
    random_.ranges.clear();
    Draw(Request(kCodabar, data, 1, 10000));
    EXPECT_EQ(random_.reseeds, 1) << data;
    EXPECT_EQ(random_.ranges, (std::vector<std::pair<int32_t, int32_t>>{{1, 8}, {1, 8}})) << data;
  }
}

TEST_F(Codabar, DrawnCharactersCoverTheWholeSet) {
  platform::SeededRandomSource seeded(7);
  platform::SetRandomSource(&seeded);
  std::set<std::string> starts, stops;
  for (int i = 0; i < 200; ++i) {
    const std::string shown = ShownText(Request(kCodabar, "123", 0, 10000));
    ASSERT_EQ(shown.size(), 5u);
    starts.insert(shown.substr(0, 1));
    stops.insert(shown.substr(4, 1));
  }
  const std::set<std::string> all = {"A", "B", "C", "D", "E", "N", "T", "*"};
  EXPECT_EQ(starts, all);
  EXPECT_EQ(stops, all);
}

TEST_F(Codabar, EmptyDataIsTwoCharactersAndOneSpace) {
  random_.draws = {1, 2};  // "A" and "B": 10 + 1 + 10 modules and 20 quiet
  const auto rects = Draw(Request(kCodabar, "", 0, 4100)).Rectangles();
  ASSERT_EQ(rects.size(), 8u);
  EXPECT_EQ(rects.front()[0], 1000);
  EXPECT_EQ(rects.back()[2], 3100);
}

TEST_F(Codabar, ReadsBackAtEveryRotation) {
  platform::SeededRandomSource seeded(11);
  platform::SetRandomSource(&seeded);
  const std::string body = "0123456789-$:/.+";
  auto request = Request(kCodabar, "A" + body + "B", 0, 0);
  request.box = {0, 0, 20000, 2000};
  request.showText = 1;
  for (const std::string& text : testsupport::ReadAtAllRotations(request, "Codabar")) EXPECT_EQ(text, body);
  EXPECT_EQ(lineartest::ReadVerified(request, "Codabar", false), "A" + body + "B");

  // The second keys read as the first; drawn ends read as one of A to D.
  request.data = "T31117013206375E";
  EXPECT_EQ(lineartest::ReadVerified(request, "Codabar", false), "A31117013206375D");
  request.data = "31117013206375";
  request.addCheckDigit = 1;
  for (const std::string& text : testsupport::ReadAtAllRotations(request, "Codabar"))
    EXPECT_EQ(text, "311170132063758");
}
