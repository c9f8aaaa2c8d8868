// Program texts (GB18030): conversion to and from UTF-8, character walks, blanks, numbers
// and ASCII-case comparison.
#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>

namespace platform {
namespace {

// Number of bytes of the UTF-8 sequence that starts with c (1 for a bad byte).
size_t Utf8SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// Converts with iconv, replacing each input unit that cannot be converted by
// what replace gives for it and skipping it. unitLength tells how many input
// bytes one unit spans.
// One conversion descriptor per direction and thread, opened on first use:
// opening one per call dominated the cost of filling large lists.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd_;
  }

 private:
  iconv_t cd_;
};

bool IsAscii(std::string_view in) {
  for (char c : in)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

using UnitLength = size_t (*)(std::string_view, size_t);
using Replacement = const char* (*)(std::string_view, size_t);

std::string Convert(Converter& converter, std::string_view in, UnitLength unitLength, Replacement replace) {
  std::string out;
  if (in.empty()) return out;
  // ASCII is the same in GB18030 and UTF-8.
  if (IsAscii(in) || !converter.Valid()) return std::string(in);
  iconv_t cd = converter.Get();
  out.reserve(in.size() * 2);
  size_t pos = 0;
  char buffer[1024];
  while (pos < in.size()) {
    char* inPtr = const_cast<char*>(in.data() + pos);
    size_t inLeft = in.size() - pos;
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    pos = in.size() - inLeft;
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace the offending unit and go on.
      out.append(replace(in, pos));
      pos += unitLength(in, pos);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

size_t Utf8Unit(std::string_view s, size_t pos) {
  size_t n = Utf8SequenceLength(static_cast<unsigned char>(s[pos]));
  if (pos + n > s.size()) n = s.size() - pos;
  // A broken sequence only swallows its lead byte.
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
  return n;
}

const char* QuestionMark(std::string_view, size_t) { return "?"; }
const char* ReplacementCharacter(std::string_view, size_t) { return kReplacementCharacter.data(); }

// GBK has the euro sign as the single byte 80, which GB18030 left out (it
// writes A2 E3); texts stored as GBK keep reading as they did.
const char* GbkEuroOrQuestionMark(std::string_view s, size_t pos) {
  return static_cast<unsigned char>(s[pos]) == 0x80 ? "\xE2\x82\xAC" : "?";
}

// 80 (the euro sign) and FF stand alone; any other undecodable byte goes
// with the character it starts.
size_t Gb18030Unit(std::string_view s, size_t pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  return c == 0x80 || c == 0xFF ? 1 : CharacterLength(s, pos);
}

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

// The length of the character at pos, as if the text went on after its end.
size_t WholeCharacterLength(std::string_view s, size_t pos) {
  if (static_cast<unsigned char>(s[pos]) < 0x80) return 1;
  return pos + 1 < s.size() && IsDigitByte(s[pos + 1]) ? 4 : 2;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  thread_local Converter converter("GB18030", "UTF-8");
  return Convert(converter, utf8, Utf8Unit, QuestionMark);
}

std::string OutsideUtf8ToGbk(std::string_view utf8) {
  thread_local Converter converter("GB18030", "UTF-8");
  return Convert(converter, utf8, Utf8Unit, ReplacementCharacter);
}

std::string GbkToUtf8(std::string_view gbk) {
  thread_local Converter converter("UTF-8", "GB18030");
  return Convert(converter, gbk, Gb18030Unit, GbkEuroOrQuestionMark);
}

size_t CharacterLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  return std::min(WholeCharacterLength(text, pos), text.size() - pos);
}

size_t CharacterBoundary(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t end = 0;
  for (size_t next; (next = end + CharacterLength(text, end)) <= maxBytes; end = next) {
  }
  return end;
}

std::string ToHalfWidth(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t length = WholeCharacterLength(s, i);
    if (i + length > s.size()) break;  // a character cut off at the end
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (length != 2) {
      out.append(s, i, length);
      i += length;
      continue;
    }
    unsigned char d = static_cast<unsigned char>(s[i + 1]);
    if (c == 0xA1 && d == 0xA1) {
      out.push_back(' ');
    } else if (c == 0xA1 && d == 0xAB) {
      out.push_back('~');
    } else if (c == 0xA1 && (d == 0xEE || d == 0xEF)) {
      out.push_back('*');
    } else if (c == 0xA3 && d >= 0xA1 && d <= 0xFE) {
      out.push_back(static_cast<char>(d - 0x80));
    } else {
      out.append(s, i, 2);
    }
    i += 2;
  }
  return out;
}

std::string TrimAscii(std::string_view text, std::string_view ends) {
  const size_t first = text.find_first_not_of(ends);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(ends) - first + 1));
}

bool IsBlank(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t length = CharacterLength(s, i);
    const std::string_view c = s.substr(i, length);
    if (c != " " && c != "\xA1\xA1") return false;
    i += length;
  }
  return true;
}

double ParseLeadingNumber(std::string_view gbk) {
  std::string s = ToHalfWidth(gbk);
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  size_t start = i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  size_t digitsStart = i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  (void)start;
  double value = 0.0;
  std::from_chars(s.data() + digitsStart, s.data() + end, value, std::chars_format::general);
  if (!std::isfinite(value)) value = 0.0;
  return negative ? -value : value;
}

std::string FormatNumber(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (!std::isfinite(value)) value = 0.0;
  double scale = std::pow(10.0, decimals);
  double magnitude = std::fabs(value) + 1e-12;
  double rounded = std::floor(magnitude * scale + 0.5) / scale;
  if (value < 0 && rounded != 0.0) rounded = -rounded;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

bool IsAsciiDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigitByte);
}

bool IsAsciiLettersAndDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return IsDigitByte(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

namespace {

// The code point of one UTF-8 character, or -1 when it is malformed.
long CodePoint(std::string_view utf8) {
  if (utf8.empty()) return -1;
  const unsigned char lead = static_cast<unsigned char>(utf8[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (utf8.size() != length) return -1;
  long point = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  return point;
}

bool IsShownAsCode(long point) {
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x061C || point == 0x200E ||
         point == 0x200F || (point >= 0x2028 && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

}  // namespace

std::string ShownCellText(std::string_view text) {
  std::string shown;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); i += CharacterLength(text, i), ++characters) {
    if (characters == kShownCharacters) return shown + Gbk("…");
    const std::string_view character = text.substr(i, CharacterLength(text, i));
    // The single byte 80 is the euro sign, as GBK has it, not a control.
    const long point = character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80
                           ? -1
                           : CodePoint(character.size() == 1 ? character : std::string_view(GbkToUtf8(character)));
    if (point >= 0 && IsShownAsCode(point)) {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(point));
      shown += code;
    } else {
      shown += character;
    }
  }
  return shown;
}

std::string LowerAscii(std::string text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      i += CharacterLength(text, i);
      continue;
    }
    if (c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c - 'A' + 'a');
    ++i;
  }
  return text;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80) {
      // A character of more bytes compares exactly, trail bytes included.
      const size_t length = CharacterLength(a, i);
      if (a.substr(i, length) != b.substr(i, length)) return false;
      i += length - 1;
      continue;
    }
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

namespace {

// Where each byte offset of shown (and its end) lies in stored, when shown
// is stored with every line break (CR LF, LF or CR) as LF; the form of each
// of those line breaks, by its offset in shown. False when shown is not so.
bool MapShownToStored(const std::string& stored, const std::string& shown, std::vector<size_t>& at,
                      std::map<size_t, std::string>& breaks) {
  at.assign(shown.size() + 1, 0);
  size_t s = 0;
  for (size_t h = 0; h < shown.size(); ++h) {
    at[h] = s;
    if (shown[h] == '\n' && s < stored.size() && (stored[s] == '\n' || stored[s] == '\r')) {
      const size_t length = stored.compare(s, 2, "\r\n") == 0 ? 2 : 1;
      breaks[h] = stored.substr(s, length);
      s += length;
    } else if (s < stored.size() && stored[s] == shown[h]) {
      ++s;
    } else {
      return false;
    }
  }
  at[shown.size()] = s;
  return s == stored.size();
}

}  // namespace

std::string KeepLineBreaks(const std::string& stored, const std::string& shown, const std::string& edited) {
  std::vector<size_t> at;
  std::map<size_t, std::string> breaks;
  if (!MapShownToStored(stored, shown, at, breaks)) return edited;
  // The span the user changed lies between what both texts begin and end with.
  size_t prefix = 0;
  while (prefix < shown.size() && prefix < edited.size() && shown[prefix] == edited[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < shown.size() - prefix && suffix < edited.size() - prefix &&
         shown[shown.size() - 1 - suffix] == edited[edited.size() - 1 - suffix])
    ++suffix;
  // A line break typed takes the form of the stored one before it, else of the one after it.
  const auto before = breaks.lower_bound(prefix);
  const auto after = breaks.lower_bound(shown.size() - suffix);
  const std::string form = before != breaks.begin() ? std::prev(before)->second
                           : after != breaks.end()   ? after->second
                                                     : "\n";
  std::string result = stored.substr(0, at[prefix]);
  for (size_t i = prefix; i < edited.size() - suffix; ++i)
    result += edited[i] == '\n' ? form : std::string(1, edited[i]);
  return result + stored.substr(at[shown.size() - suffix]);
}

}  // namespace platform
