// The DrawingSurface that records every call, for tests.
#include "platform/recording_surface.h"

#include <sstream>

namespace platform {

int32_t RecordingSurface::TextHeight(const std::string& text) {
  int32_t h = text.empty() ? 0 : textHeight;
  calls_.push_back({Op::TextHeight, h, 0, 0, 0, text, escapement_});
  return h;
}

void RecordingSurface::FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  calls_.push_back({Op::FillRectangle, left, top, right, bottom, {}, escapement_});
}

int32_t RecordingSurface::TextWidth(const std::string& text) {
  int32_t w = static_cast<int32_t>(text.size()) * charWidth;
  calls_.push_back({Op::TextWidth, w, 0, 0, 0, text, escapement_});
  return w;
}

void RecordingSurface::SetFontEscapement(int32_t tenths) {
  escapement_ = tenths;
  calls_.push_back({Op::SetFontEscapement, tenths, 0, 0, 0, {}, escapement_});
}

void RecordingSurface::WriteTextAt(int32_t x, int32_t y, const std::string& text) {
  calls_.push_back({Op::WriteTextAt, x, y, 0, 0, text, escapement_});
}

void RecordingSurface::SetFontSize(int32_t points) {
  fontSize_ = points;
  calls_.push_back({Op::SetFontSize, points, 0, 0, 0, {}, escapement_});
}

std::vector<RecordingSurface::Call> RecordingSurface::Only(Op op) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<std::vector<int32_t>> RecordingSurface::Rectangles() const {
  std::vector<std::vector<int32_t>> out;
  for (const Call& c : calls_)
    if (c.op == Op::FillRectangle) out.push_back({c.a, c.b, c.c, c.d});
  return out;
}

std::string RecordingSurface::Transcript() const {
  std::ostringstream out;
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::FillRectangle:
        out << "fill " << c.a << ' ' << c.b << ' ' << c.c << ' ' << c.d << '\n';
        break;
      case Op::WriteTextAt:
        out << "text " << c.a << ' ' << c.b << ' ' << c.escapement << " \"" << c.text << "\"\n";
        break;
      case Op::SetFontEscapement:
        out << "escapement " << c.a << '\n';
        break;
      case Op::SetFontSize:
        out << "fontsize " << c.a << '\n';
        break;
      default:
        break;
    }
  }
  return out.str();
}

}  // namespace platform
