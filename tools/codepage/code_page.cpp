// Conversions between UTF-8 and the code pages' bytes; see code_page.h.
#include "codepage/code_page.h"

#include <algorithm>
#include <cstdio>

#include "codepage/utf8.h"

namespace tvcodepage {

// Linear search in the order of codePages(): returns the first page with this number, or null when
// no page has it.
const CodePage* findCodePage(int number) {
  for (const CodePage& page : codePages()) {
    if (page.number == number) return &page;
  }
  return nullptr;
}

// Page numbers joined with ", " in the order of codePages(); with no pages the result is empty.
std::string codePageNumbers() {
  std::string numbers;
  for (const CodePage& page : codePages()) {
    if (!numbers.empty()) numbers += ", ";
    numbers += std::to_string(page.number);
  }
  return numbers;
}

// A zero in the high table marks an undefined byte, which decodes to the character with the byte's
// own value; for example, an undefined 0x9D gives U+009D.
char32_t characterOf(const CodePage& page, uint8_t byte) {
  if (byte < 0x80) return byte;
  const char16_t character = page.high[byte - 0x80];
  return character != 0 ? character : byte;
}

// Inverse of characterOf. ASCII maps to itself; otherwise the high table is searched from 0x80 up,
// so a character listed twice gets the lower byte.
std::optional<uint8_t> byteOf(const CodePage& page, char32_t character) {
  if (character < 0x80) return static_cast<uint8_t>(character);
  for (size_t i = 0; i < std::size(page.high); ++i) {
    if (page.high[i] == character) return static_cast<uint8_t>(0x80 + i);
  }
  // The character an undefined byte decodes to.
  if (character <= 0xFF && page.high[character - 0x80] == 0) {
    return static_cast<uint8_t>(character);
  }
  // Reached from the undefined-byte check only when character is at least 0x80, so its table index
  // there is 0..0x7F.
  return std::nullopt;
}

// Stops at the first character that is invalid UTF-8 or absent from the page. In that case ok
// stays false, bytes is emptied, and unheld holds that character's UTF-8 or the bad lead byte as
// "\xNN".
Encoded encodeFromUtf8(const CodePage& page, std::string_view utf8) {
  Encoded encoded;
  for (size_t position = 0; position < utf8.size();) {
    const size_t start = position;
    const std::optional<char32_t> character = nextUtf8Character(utf8, &position);
    const std::optional<uint8_t> byte = character ? byteOf(page, *character) : std::nullopt;
    if (byte) {
      encoded.bytes += static_cast<char>(*byte);
      continue;
    }
    if (character) {
      // The whole multi-byte sequence is copied, since position already stands past it.
      encoded.unheld = std::string(utf8.substr(start, position - start));
    } else {
      char escaped[8];
      // For example, a lone 0xFF gives "\xFF": four characters plus the terminator fit the 8-byte
      // buffer.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(utf8[start]));
      encoded.unheld = escaped;
    }
    encoded.bytes.clear();
    return encoded;
  }
  // Only reached once every character has been encoded; empty input gives ok with no bytes.
  encoded.ok = true;
  return encoded;
}

std::string decodeToUtf8(const CodePage& page, std::string_view bytes) {
  std::string text;
  // Every byte decodes to some character, so decoding cannot fail.
  for (char byte : bytes) appendUtf8(text, characterOf(page, static_cast<uint8_t>(byte)));
  return text;
}

char32_t upperCase(char32_t character) {
  const std::span<const CaseMapping> mappings = upperCaseMappings();
  // lower_bound needs upperCaseMappings() sorted by lower in ascending order; a character with no
  // mapping is returned unchanged.
  const auto found = std::lower_bound(
      mappings.begin(), mappings.end(), character,
      [](const CaseMapping& mapping, char32_t value) { return mapping.lower < value; });
  return found != mappings.end() && found->lower == character ? found->upper : character;
}

std::u32string caseKey(const CodePage& page, std::string_view bytes) {
  std::u32string key;
  // The key has one character per byte, so two byte strings get equal keys when they differ only
  // in case under this page.
  for (char byte : bytes) key += upperCase(characterOf(page, static_cast<uint8_t>(byte)));
  return key;
}

}  // namespace tvcodepage
