#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "platform/text.h"

using platform::Gbk;

TEST(TextConversion, RoundTripsChineseAndAscii) {
  const std::string utf8 = "提示 Stelvane 条码123";
  const std::string gbk = platform::Utf8ToGbk(utf8);
  EXPECT_EQ(gbk.substr(0, 4), std::string("\xCC\xE1\xCA\xBE"));  // 提示
  EXPECT_EQ(platform::GbkToUtf8(gbk), utf8);
}

// The characters that once came back as "?": signs, fractions, superscripts,
// emoji and CJK beyond the basic plane, in UTF-8.
const char* const kBeyondGbk[] = {"\xC2\xAE",  "\xE2\x84\xA2", "\xC2\xA9", "\xC2\xBD", "\xC2\xB2", "\xF0\x9F\x98\x80",
                                  "\xF0\xA0\x80\x80", "\xC2\xA5", "\xE2\x82\xAC"};

TEST(TextConversion, EveryCharacterComesBackAsItWentIn) {
  for (const char* c : kBeyondGbk) {
    const std::string utf8 = std::string("A") + c + "可乐" + c;
    const std::string text = platform::Utf8ToGbk(utf8);
    EXPECT_EQ(text.find('?'), std::string::npos) << utf8;
    EXPECT_EQ(platform::GbkToUtf8(text), utf8);
  }
  // Four bytes each, the second a digit: 😀 and 𠀀.
  EXPECT_EQ(platform::Utf8ToGbk("\xF0\x9F\x98\x80"), "\x94\x39\xFC\x36");
  EXPECT_EQ(platform::Utf8ToGbk("\xF0\xA0\x80\x80"), "\x95\x32\x82\x36");
}

TEST(TextConversion, OnlyBrokenBytesBecomeQuestionMarks) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case toText[] = {
      {"\xFF" "x", "?x"},          // broken UTF-8
      {"a\xF0\x9F" "b", "a??b"},  // a cut four-byte sequence
      {"\xED\xA0\x80", "?"},      // a lone surrogate
      {"", ""},
  };
  for (const Case& c : toText) EXPECT_EQ(platform::Utf8ToGbk(c.in), c.out) << c.in;
  const Case toUtf8[] = {
      {"ab\xB0", "ab?"},                // a lone lead byte at the end
      {"\x95\x32\x82", "?"},           // a four-byte character cut off
      {"\xFF" "x", "?x"},
  };
  for (const Case& c : toUtf8) EXPECT_EQ(platform::GbkToUtf8(c.in), c.out) << c.in;
}

// Texts stored as GBK (Settings.ini, language files, databases filled by
// earlier versions) read as they did: every byte sequence GBK decodes comes
// out the same, and goes back to the same bytes (the euro sign, written as
// A2 E3 now, reads either way).
TEST(TextConversion, EveryGbkSequenceReadsAsGbkReadsIt) {
  iconv_t gbk = iconv_open("UTF-8", "GBK");
  ASSERT_NE(gbk, reinterpret_cast<iconv_t>(-1));
  const auto viaGbk = [&](const std::string& in, std::string* out) {
    iconv(gbk, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    if (iconv(gbk, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
    out->assign(buffer, outPtr - buffer);
    return true;
  };
  std::vector<std::string> sequences;
  for (int c = 1; c < 0x100; ++c) sequences.push_back(std::string(1, static_cast<char>(c)));
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail)
      sequences.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  int decoded = 0;
  for (const std::string& bytes : sequences) {
    std::string utf8;
    if (!viaGbk(bytes, &utf8)) continue;
    ++decoded;
    ASSERT_EQ(platform::GbkToUtf8(bytes), utf8) << std::hex << static_cast<int>(static_cast<unsigned char>(bytes[0]));
    if (utf8 != "\xE2\x82\xAC") {
      ASSERT_EQ(platform::Utf8ToGbk(utf8), bytes) << utf8;
    }
  }
  iconv_close(gbk);
  EXPECT_GT(decoded, 21000);  // the table was really there
  EXPECT_EQ(platform::Utf8ToGbk("\xE2\x82\xAC"), "\xA2\xE3");
  EXPECT_EQ(platform::GbkToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(TextCharacters, EveryWalkStepsOverWholeCharacters) {
  const std::string emoji = platform::Utf8ToGbk("\xF0\x9F\x98\x80");
  const std::string text = "a" + Gbk("中") + emoji + "b";  // 1 + 2 + 4 + 1 bytes
  struct Case {
    size_t pos, length;
  };
  const Case lengths[] = {{0, 1}, {1, 2}, {3, 4}, {7, 1}, {8, 0}};
  for (const Case& c : lengths) EXPECT_EQ(platform::CharacterLength(text, c.pos), c.length) << c.pos;
  // A character cut off at the end counts what it has.
  EXPECT_EQ(platform::CharacterLength(emoji.substr(0, 3), 0), 3u);
  EXPECT_EQ(platform::CharacterLength("\xB0", 0), 1u);
  const Case boundaries[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {6, 3}, {7, 7}, {8, 8}, {20, 8}};
  for (const Case& c : boundaries) EXPECT_EQ(platform::CharacterBoundary(text, c.pos), c.length) << c.pos;
}

TEST(TextHalfWidth, ConvertsFullWidthForms) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {Gbk("ＡＢ１２"), "AB12"},
      {Gbk("１　２"), "1 2"},
      {Gbk("～★☆"), "~**"},
      {Gbk("中文ＡＢ"), Gbk("中文") + "AB"},
      {"abc\xB0", "abc"},  // lone lead byte dropped
      {"", ""},
      // Four-byte characters stay whole, even when their last bytes look
      // like a full-width form; one cut off at the end is dropped whole.
      {"\x81\x30\xA3\x30" "\xA3\xC1", "\x81\x30\xA3\x30" "A"},
      {Gbk("Ａ") + "\x95\x32\x82", "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ToHalfWidth(c.in), c.out);
}

TEST(TextBlank, SpacesAndIdeographicSpacesAreBlank) {
  EXPECT_TRUE(platform::IsBlank(""));
  EXPECT_TRUE(platform::IsBlank("   "));
  EXPECT_TRUE(platform::IsBlank(Gbk("　 　")));
  EXPECT_FALSE(platform::IsBlank(" a "));
  EXPECT_FALSE(platform::IsBlank("\t"));
  EXPECT_FALSE(platform::IsBlank(Gbk("中")));
  EXPECT_FALSE(platform::IsBlank(platform::Utf8ToGbk("\xF0\x9F\x98\x80")));
}

TEST(TextNumber, ReadsTheLeadingDecimalNumber) {
  struct Case {
    std::string in;
    double value;
  };
  const Case cases[] = {
      {"5", 5},       {"2.9", 2.9},   {" 3", 3},        {"3x", 3},      {"1e1", 10},
      {"", 0},        {"x", 0},       {"-2", -2},       {"+4.5mm", 4.5}, {Gbk("１２.５"), 12.5},
      {"1e", 1},      {".5", 0.5},    {"-.", 0},        {"0x10", 0},    {"inf", 0},
      {"1e400", 0},   {"\t 7", 7},    {Gbk("５，５"), 5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(platform::ParseLeadingNumber(c.in), c.value) << c.in;
}

TEST(TextNumber, FormatNumberRoundsHalfAwayFromZero) {
  struct Case {
    double v;
    int decimals;
    std::string out;
  };
  const Case cases[] = {
      {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {-1.005, 2, "-1.01"}, {0.5, 0, "1"},   {-0.5, 0, "-1"},
      {3, 2, "3.00"},     {0, 2, "0.00"},     {-0.001, 2, "0.00"},  {123.456, 1, "123.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FormatNumber(c.v, c.decimals), c.out) << c.v;
}

TEST(TextCompare, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(platform::EqualsIgnoreAsciiCase("Item_No", "ITEM_no"));
  EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("item", "items"));
  // Trail bytes of two-byte characters compare exactly even when they look like letters.
  EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("\x81\x41", "\x81\x61"));
  EXPECT_TRUE(platform::EqualsIgnoreAsciiCase(Gbk("品名"), Gbk("品名")));
  EXPECT_FALSE(platform::EqualsIgnoreAsciiCase("\x81\x30\x81\x41", "\x81\x30\x81\x61"));
}

TEST(TextCompare, LowersAsciiLettersOnly) {
  EXPECT_EQ(platform::LowerAscii("Load_Extension"), "load_extension");
  // Trail bytes that look like letters stay, in two- and four-byte characters.
  EXPECT_EQ(platform::LowerAscii("A\x81\x41Z"), "a\x81\x41z");
  EXPECT_EQ(platform::LowerAscii("\x81\x30\x81\x41" "B"), "\x81\x30\x81\x41" "b");
}

// A message shows controls of every kind by their code, so none breaks a
// line or turns the text's direction, and cuts a long text after 40
// characters without cutting one.
TEST(TextShown, ControlsStandAsTheirCodesAndLongTextsAreCut) {
  const struct {
    const char* utf8;
    const char* shown;
  } cases[] = {
      {"A\x01" "B\x7F", "AU+0001BU+007F"},
      {"x\xC2\x85y\xC2\x9B", "xU+0085yU+009B"},              // C1
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "aU+2028bU+2029"},   // line and paragraph separators
      {"\xE2\x80\xAE" "abc\xE2\x81\xA6\xD8\x9C\xE2\x80\x8F", "U+202EabcU+2066U+061CU+200F"},  // bidirectional controls
      {"商品®½😀€", "商品®½😀€"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ShownCellText(Gbk(c.utf8)), Gbk(c.shown)) << c.utf8;
  EXPECT_EQ(platform::ShownCellText("\x80"), "\x80");  // the euro sign of GBK files
  std::string longText;
  for (int i = 0; i < 45; ++i) longText += Gbk("条");
  std::string cut;
  for (int i = 0; i < 40; ++i) cut += Gbk("条");
  EXPECT_EQ(platform::ShownCellText(longText), cut + Gbk("…"));
}
