// The characters of a data text that a symbology can encode.
#include "barcode/character_set.h"

#include "platform/text.h"

namespace barcode {

std::string KeepIf(const std::string& text, bool (*inSet)(unsigned char)) {
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    const size_t length = platform::CharacterLength(text, i);
    if (length == 1 && inSet(static_cast<unsigned char>(text[i]))) kept += text[i];
    i += length;
  }
  return kept;
}

std::string KeepInSet(const std::string& text, std::string_view set) {
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    const size_t length = platform::CharacterLength(text, i);
    if (length == 1 && set.find(text[i]) != std::string_view::npos) kept += text[i];
    i += length;
  }
  return kept;
}

}  // namespace barcode
