// Strict UTF-8 reading and writing; see utf8.h.
#include "codepage/utf8.h"

namespace tvcodepage {

// Precondition: *position < text.size(), because text[start] is read unchecked. The position first
// moves on by one, so every failure leaves it one byte further on.
std::optional<char32_t> nextUtf8Character(std::string_view text, size_t* position) {
  const size_t start = *position;
  const auto lead = static_cast<unsigned char>(text[start]);
  ++*position;
  if (lead < 0x80) return lead;
  size_t followers;
  char32_t character, smallest;
  if ((lead & 0xE0) == 0xC0) {
    followers = 1, character = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    followers = 2, character = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    followers = 3, character = lead & 0x07, smallest = 0x10000;
  } else {
    // Continuation bytes (10xxxxxx) and leads from 0xF8 up cannot start a sequence.
    return std::nullopt;
  }
  // The lead must be followed by `followers` bytes. For example, with size 5, start 3 and
  // followers 2, 5-3 <= 2 fails.
  if (text.size() - start <= followers) return std::nullopt;
  for (size_t i = 1; i <= followers; ++i) {
    const auto follower = static_cast<unsigned char>(text[start + i]);
    if ((follower & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (follower & 0x3F);
  }
  // `smallest` rejects overlong forms: C0 80 builds 0, which is below 0x80.
  if (character < smallest || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return std::nullopt;
  }
  *position = start + 1 + followers;
  return character;
}

// The caller must pass a valid scalar value; nothing is range-checked. Values from 0x10000 up take
// four bytes.
void appendUtf8(std::string& text, char32_t character) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (character >> 18));
    text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace tvcodepage
