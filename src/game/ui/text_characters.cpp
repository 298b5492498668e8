/*
 * Cuts text by the length each lead byte announces, provided the continuation bytes really follow.
 * No byte is dropped or changed, so joining the pieces gives the input back.
 */
#include "game/ui/text_characters.h"

namespace mr::ui {
namespace {

/// Length of the sequence a lead byte starts; 1 for a byte that leads nothing.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Bytes from 0xF5 up also get here and count as 1.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> characters;
  size_t i = 0;
  while (i < text.size()) {
    size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
    // A sequence cut off by the end falls apart into single bytes: E2 82 gives two pieces.
    if (i + length > text.size()) length = 1;
    for (size_t k = 1; k < length; ++k) {
      if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) {
        length = 1;
        break;
      }
    }
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

}  // namespace mr::ui
