// The full-ASCII rewrite shared by Code 39 Extended and Code 93 Extended.
#include "barcode/linear/full_ascii.h"

namespace barcode {

std::string FullAsciiShiftPair(unsigned char c, bool dashAndDotPlain) {
  auto pair = [](char shift, int letter) { return std::string{shift, static_cast<char>(letter)}; };
  if (c >= 128) return {};
  if (c == 0) return pair('%', 'U');
  if (c <= 26) return pair('$', 'A' + c - 1);
  if (c <= 31) return pair('%', 'A' + c - 27);
  if (c == ' ') return " ";
  if (c <= 47) {
    if (dashAndDotPlain && (c == '-' || c == '.')) return std::string(1, static_cast<char>(c));
    return pair('/', 'A' + c - 33);
  }
  if (c <= 57) return std::string(1, static_cast<char>(c));
  if (c == 58) return pair('/', 'Z');
  if (c <= 63) return pair('%', 'F' + c - 59);
  if (c == 64) return pair('%', 'V');
  if (c <= 90) return std::string(1, static_cast<char>(c));
  if (c <= 95) return pair('%', 'K' + c - 91);
  if (c == 96) return pair('%', 'W');
  if (c <= 122) return pair('+', 'A' + c - 97);
  if (c <= 126) return pair('%', 'P' + c - 123);
  return pair('%', 'T');
}

}  // namespace barcode
