// Reading and writing UTF-8 one character at a time, strictly: overlong
// forms, surrogates and values beyond U+10FFFF are not UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvcodepage {

// The character that starts at text[*position], which moves past it; none
// when no valid sequence starts there (position then moves one byte on).
std::optional<char32_t> nextUtf8Character(std::string_view text, size_t* position);

void appendUtf8(std::string& text, char32_t character);

}  // namespace tvcodepage
