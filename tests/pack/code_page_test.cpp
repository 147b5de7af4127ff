// Names between UTF-8 and the code pages' bytes, both ways: known letters of
// each code page, what no code page holds, bytes a code page leaves undefined,
// and names that Windows takes for the same name apart from case.
#include "codepage/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codepage/utf8.h"

namespace tvcodepage {
namespace {

const CodePage& page(int number) {
  const CodePage* found = findCodePage(number);
  if (found == nullptr) ADD_FAILURE() << "no code page " << number;
  return found != nullptr ? *found : codePages().front();
}

TEST(CodePage, TheRequiredCodePagesAreThereAndNoOthersAreMadeUp) {
  for (int number : {1252, 1250, 1251, 1253, 1254, 1257, 437, 850}) {
    ASSERT_NE(findCodePage(number), nullptr) << number;
  }
  EXPECT_EQ(codePages().front().number, DefaultCodePage);
  EXPECT_EQ(findCodePage(932), nullptr);
  EXPECT_EQ(findCodePage(65001), nullptr);
  EXPECT_EQ(codePageNumbers(), "1252, 1250, 1251, 1253, 1254, 1257, 437, 850");
}

TEST(CodePage, NamesGoIntoEachCodePagesBytesAndComeBack) {
  const struct {
    int number;
    const char* utf8;
    const char* stored;
  } cases[] = {
      {1252,
       "\xC3\x9C"
       "bersicht.txt",
       "\xDC"
       "bersicht.txt"},  // Übersicht
      {1252,
       "Gr\xC3\xB6\xC3\x9F"
       "en/Ma\xC3\x9F.txt",
       "Gr\xF6\xDF"
       "en/Ma\xDF.txt"},                                         // Größen/Maß
      {1252, "\xE2\x82\xAC \xC5\xA0\xC5\xB8", "\x80 \x8A\x9F"},  // € Š Ÿ
      {850,
       "\xC3\x9C"
       "bersicht",
       "\x9A"
       "bersicht"},
      {850,
       "Gr\xC3\xB6\xC3\x9F"
       "en",
       "Gr\x94\xE1"
       "en"},
      {437, "\xC3\x84\xC3\xA4", "\x8E\x84"},               // Ää
      {1251, "\xD0\x9C\xD0\xB8\xD1\x80", "\xCC\xE8\xF0"},  // Мир
      {1250,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xA3\xF3"
       "d\x9F"},                                                                   // Łódź
      {1253, "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xD9\xEC\xDD\xE3\xE1"},  // Ωμέγα
      {1254, "\xC5\x9F\xC4\xB0\xC4\xB1", "\xFE\xDD\xFD"},                          // şİı
      {1257, "\xC4\x85\xC4\x8D", "\xE0\xE8"},                                      // ąč
      {1252, "plain ASCII/name.txt", "plain ASCII/name.txt"},
  };
  for (const auto& c : cases) {
    const Encoded encoded = encodeFromUtf8(page(c.number), c.utf8);
    EXPECT_TRUE(encoded.ok) << c.number << " " << c.utf8 << ": " << encoded.unheld;
    EXPECT_EQ(encoded.bytes, c.stored) << c.number << " " << c.utf8;
    EXPECT_EQ(decodeToUtf8(page(c.number), c.stored), c.utf8) << c.number;
  }
}

TEST(CodePage, WhatTheCodePageCannotHoldIsNamedWithNoBytes) {
  const struct {
    int number;
    const char* utf8;
    const char* unheld;
  } cases[] = {
      {1252, "a\xD0\x9C\xD0\xB8", "\xD0\x9C"},  // Cyrillic М in Western
      {1251,
       "\xC3\x9C"
       "ber",
       "\xC3\x9C"},                                        // Ü in Cyrillic
      {850, "\xE2\x82\xAC", "\xE2\x82\xAC"},               // € is not in 850
      {1252, "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5"},  // 日本
      {1252,
       "a\xFF"
       "b",
       "\\xFF"},                                       // not UTF-8
      {1252, "\xC0\xAF", "\\xC0"},                     // overlong '/'
      {1252, "\xED\xA0\x80", "\\xED"},                 // a surrogate
      {1252, "cut \xC3", "\\xC3"},                     // a sequence cut short
      {1252, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // beyond the BMP
  };
  for (const auto& c : cases) {
    const Encoded encoded = encodeFromUtf8(page(c.number), c.utf8);
    EXPECT_FALSE(encoded.ok) << c.number << " " << c.utf8;
    EXPECT_EQ(encoded.bytes, "") << c.number << " " << c.utf8;
    EXPECT_EQ(encoded.unheld, c.unheld) << c.number << " " << c.utf8;
  }
}

// Every byte of every code page decodes to a character of its own, which
// encodes back to the byte; no byte but '/' and '\' themselves becomes a
// separator.
TEST(CodePage, EveryByteSurvivesTheRoundTripAndNoneBecomesASeparator) {
  for (const CodePage& cp : codePages()) {
    std::set<std::string> seen;
    for (int value = 0; value < 256; ++value) {
      const std::string byte(1, static_cast<char>(value));
      const std::string text = decodeToUtf8(cp, byte);
      EXPECT_TRUE(seen.insert(text).second) << cp.number << " byte " << value;
      if (value != '/' && value != '\\') {
        EXPECT_EQ(text.find_first_of("/\\"), std::string::npos) << cp.number << " byte " << value;
      }
      const Encoded back = encodeFromUtf8(cp, text);
      EXPECT_TRUE(back.ok && back.bytes == byte) << cp.number << " byte " << value;
    }
  }
}

TEST(CodePage, AnUndefinedByteBecomesTheCharacterOfItsNumber) {
  const struct {
    int number;
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {1252, 0x81, "\xC2\x81"}, {1252, 0x8D, "\xC2\x8D"}, {1252, 0x9D, "\xC2\x9D"},
      {1251, 0x98, "\xC2\x98"}, {1253, 0xAA, "\xC2\xAA"}, {1257, 0xA1, "\xC2\xA1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeToUtf8(page(c.number), std::string(1, static_cast<char>(c.byte))), c.utf8)
        << c.number << " byte " << int(c.byte);
  }
  // A byte the code page defines keeps its own character.
  EXPECT_EQ(decodeToUtf8(page(1252), "\x80"), "\xE2\x82\xAC");
}

TEST(CodePage, CaseKeysPairNamesWindowsHoldsAsOne) {
  const struct {
    int number;
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {1252, "\xC4.txt", "\xE4.txt", true},  // Ä ä
      {1252, "README.TXT", "readme.txt", true},
      {1252, "\x9F", "\xFF", true},  // Ÿ ÿ
      {1252, "\x8A", "\x9A", true},  // Š š
      {1252, "\xDF", "SS", false},   // ß has no upper case of its own
      {850, "\x8E", "\x84", true},   // Ä ä
      {1251, "\xC6", "\xE6", true},  // Ж ж
      {1253, "\xD9", "\xF9", true},  // Ω ω
      {1250, "\xA3", "\xB3", true},  // Ł ł
      {1252, "\xC4", "A", false},
      {1252, "a.txt", "b.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(caseKey(page(c.number), c.a) == caseKey(page(c.number), c.b), c.same)
        << c.number << " " << c.a << " " << c.b;
  }
}

TEST(Utf8, CharactersOfEveryLengthGoAndComeBack) {
  for (char32_t character : {U'A', U'\u00DC', U'\u20AC', U'\U0001F600', U'\u0081'}) {
    std::string text;
    appendUtf8(text, character);
    size_t position = 0;
    EXPECT_EQ(nextUtf8Character(text, &position), character);
    EXPECT_EQ(position, text.size());
  }
}

}  // namespace
}  // namespace tvcodepage
