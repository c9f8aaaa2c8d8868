// The human-readable text of a symbol: grouping and placement at each rotation.
#include "barcode/barcode_text.h"

#include <cmath>
#include <vector>

#include "platform/text.h"

namespace barcode {

std::string FormatGroupedText(const std::string& text, int32_t groupText, const std::string& groupSeparator,
                              const std::string& groupSizes) {
  if (groupText == 0 || groupSizes.empty()) return text;
  const std::string converted = platform::ToHalfWidth(text);
  const std::string separator = groupSeparator.empty() ? std::string(" ") : groupSeparator;

  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t comma = groupSizes.find(',', start);
    if (comma == std::string::npos) {
      pieces.push_back(groupSizes.substr(start));
      break;
    }
    pieces.push_back(groupSizes.substr(start, comma - start));
    start = comma + 1;
  }

  std::string result;
  size_t pos = 0;
  for (const std::string& piece : pieces) {
    double value = platform::ParseLeadingNumber(piece);
    if (value < -0.0000001) continue;
    double size = std::trunc(value);
    std::string group;
    for (double taken = 0; taken < size && pos < converted.size(); taken += 1) {
      const size_t len = platform::CharacterLength(converted, pos);
      group.append(converted, pos, len);
      pos += len;
    }
    if (group.empty()) continue;
    if (!result.empty()) result += separator;
    result += group;
  }
  std::string rest = converted.substr(pos);
  if (result.empty()) return rest;
  if (!rest.empty()) result += separator + rest;
  return result;
}

TextMargins TextMarginsFor(TextMarginsRow row, int32_t rotation, int32_t addCheckDigit) {
  switch (row) {
    case TextMarginsRow::AustraliaPost4State: return {4, 4, 8, 100};
    case TextMarginsRow::Code39: return {10, 10, 20, 100};
    case TextMarginsRow::Code39Extended: return {0, 0, 0, rotation == 270 ? 125 : 100};
    case TextMarginsRow::Code93: return {0, 0, 0, 100};
    case TextMarginsRow::Code128: return {11, 13, 24, 100};
    case TextMarginsRow::MsiPlessey: return {3, 3, addCheckDigit != 0 ? 15 : 7, 100};
    case TextMarginsRow::PostNet: return {2, 2, 4, 100};
    case TextMarginsRow::EanUcc128:
    case TextMarginsRow::Emc:
    case TextMarginsRow::Sscc18:
      if (rotation == 0) return {26, 26, 52, 100};
      if (rotation == 180) return {13, 13, 24, 100};
      return {13, 13, 52, 100};
    case TextMarginsRow::Industrial2Of5: return {8, 8, 16, 100};
    case TextMarginsRow::Interleaved2Of5: return {4, 4, 8, 100};
    case TextMarginsRow::Code11: return {7, 7, 14, 100};
    case TextMarginsRow::Kix4State: return {0, 0, 0, 100};
    case TextMarginsRow::Matrix2Of5: return {7, 7, 14, 100};
    case TextMarginsRow::Pzn: return {16, 16, 32, 100};
    case TextMarginsRow::RoyalMail4State: return {2, 2, 4, 100};
    case TextMarginsRow::UpcE0E1: return {3, 6, 9, 100};
    case TextMarginsRow::UpcSupplement: return {4, 0, 4, 100};
  }
  return {};
}

void DrawBarcodeText(DrawingSurface& surface, const std::string& shownText, int32_t rotation, int32_t textSide,
                     int32_t textAlign, float moduleWidth, const BarcodeRect& box, TextMarginsRow row,
                     int32_t addCheckDigit) {
  if (!IsDrawnRotation(rotation)) return;
  // A control character or DEL has no glyph: it shows as a blank, so the
  // text keeps one place for each character the symbol carries. Neither
  // byte is ever part of a GB18030 character.
  std::string text = shownText;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  const double L = box.left, T = box.top, R = box.right, B = box.bottom;
  const double m = moduleWidth;
  const TextMargins mg = TextMarginsFor(row, rotation, addCheckDigit);
  const double lm = mg.leftMargin * m, rm = mg.rightMargin * m, sm = mg.spreadMargin * m;
  const double g = mg.textGap;
  const bool above = textSide == TextAbove;

  const double th = surface.TextHeight(text);

  // Cross coordinate: y at 0 and 180 degrees, x at 90 and 270.
  float cross = 0;
  switch (rotation) {
    case 0: cross = F32(above ? T + g : B - th - g); break;
    case 90: cross = F32(above ? R - g : L + th + g); break;
    case 180: cross = F32(above ? B - g : T + th + g); break;
    case 270: cross = F32(above ? L + g : R - th - g); break;
  }
  const bool alongX = rotation == 0 || rotation == 180;

  float along = 0;
  switch (textAlign) {
    case AlignLeft:
    case AlignSpread:
      switch (rotation) {
        case 0: along = F32(L + lm); break;
        case 90: along = F32(T + lm); break;
        case 180: along = F32(R - lm); break;
        case 270: along = F32(B - lm); break;
      }
      break;
    case AlignRight: {
      const double tw = surface.TextWidth(text);
      switch (rotation) {
        case 0: along = F32(R - tw - rm); break;
        case 90: along = F32(B - tw - rm); break;
        case 180: along = F32(L + tw + rm); break;
        case 270: along = F32(T + tw + rm); break;
      }
      break;
    }
    case AlignCentre: {
      const double tw = surface.TextWidth(text);
      switch (rotation) {
        case 0: along = F32(L + (R - L) / 2 - tw / 2); break;
        case 90: along = F32(T + (B - T) / 2 - tw / 2); break;
        case 180: along = F32(L + (R - L) / 2 + tw / 2); break;
        case 270: along = F32(T + (B - T) / 2 + tw / 2); break;
      }
      break;
    }
    default:
      return;  // no known alignment: nothing written, escapement untouched
  }

  surface.SetFontEscapement(-(rotation * 10));
  auto write = [&](float a, const std::string& t) {
    if (alongX)
      surface.WriteTextAt(Trunc(a), Trunc(cross), t);
    else
      surface.WriteTextAt(Trunc(cross), Trunc(a), t);
  };

  if (textAlign != AlignSpread) {
    write(along, text);
    return;
  }
  if (text.empty()) return;
  const double D = alongX ? R - L : B - T;
  const double step = std::trunc(std::fabs(D - sm) / static_cast<double>(text.size()));
  const double direction = (rotation == 0 || rotation == 90) ? 1.0 : -1.0;
  // Each byte has its slot; a character of more bytes is written whole in
  // the slot of its first byte and the slots of the others stay empty.
  for (size_t i = 0; i < text.size();) {
    const size_t length = platform::CharacterLength(text, i);
    write(along, text.substr(i, length));
    i += length;
    for (size_t k = 0; k < length; ++k) along = F32(along + direction * step);
  }
}

}  // namespace barcode
