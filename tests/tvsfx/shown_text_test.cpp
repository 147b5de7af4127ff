// Names and paths as the commands show them: no character that a terminal
// takes as a control reaches it; a stored name is read in its code page and
// shown in UTF-8 on POSIX, as its bytes on Windows.
#include "shown_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct ShownCase {
  std::string stored, posix, windows;
};

TEST(ShownText, ControlCharactersOfStoredNamesBecomeQuestionMarks) {
  showNamesIn(*tvcodepage::findCodePage(1252));
  const ShownCase cases[] = {
      {"docs\\readme.txt", "docs\\readme.txt", "docs\\readme.txt"},
      {"\x1b]0;owned\x07title.txt", "?]0;owned?title.txt", "?]0;owned?title.txt"},  // retitles
      {"a\x1b[2Kb\rc", "a?[2Kb?c", "a?[2Kb?c"},  // erases and overprints
      {"line\nbreak", "line?break", "line?break"},
      {std::string("nul\0byte", 8), "nul?byte", "nul?byte"},
      {"del\x7f", "del?", "del?"},
      // 0x9B is the 8-bit control sequence introducer as a byte, but "›" in
      // 1252: a Windows terminal gets the byte, a POSIX one the character.
      {"csi\x9b"
       "31m",
       "csi\u203a31m", "csi?31m"},
      // Bytes 1252 leaves undefined become C1 characters: controls, so '?'.
      {"und\x81"
       "ef",
       "und?ef", "und?ef"},
      {"caf\xe9", "caf\u00e9", "caf\xe9"},  // Latin-1 letters stay letters
  };
  for (const ShownCase& c : cases) {
#ifdef _WIN32
    EXPECT_EQ(printableName(c.stored), c.windows) << c.windows;
#else
    EXPECT_EQ(printableName(c.stored), c.posix) << c.posix;
#endif
  }
}

TEST(ShownText, StoredNamesAreReadInTheCodePageGiven) {
  // The same byte, 0x8E, is "Ž" in 1252 and "Ä" in 850.
  showNamesIn(*tvcodepage::findCodePage(850));
#ifdef _WIN32
  EXPECT_EQ(storedNameText("\x8e.txt"), "\x8e.txt");
#else
  EXPECT_EQ(storedNameText("\x8e.txt"), "\u00c4.txt");
  showNamesIn(*tvcodepage::findCodePage(1252));
  EXPECT_EQ(storedNameText("\x8e.txt"), "\u017d.txt");
  // An undefined byte is kept as the character of its number, never a separator.
  EXPECT_EQ(storedNameText("a\x81\x8d\x8f\x90\x9d"), "a\u0081\u008d\u008f\u0090\u009d");
#endif
  showNamesIn(*tvcodepage::findCodePage(1252));
}

TEST(ShownText, PathsUseTheSystemsSeparatorAndKeepTheirText) {
  const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
  EXPECT_EQ(shownPath("out\\docs\\a\x1b.txt"), "out" + separator + "docs" + separator + "a?.txt");
#ifndef _WIN32
  // A path typed in UTF-8 keeps its letters, also those whose bytes lie in 0x80-0x9F.
  EXPECT_EQ(shownPath("\u00dcbersicht\\x"), "\u00dcbersicht" + separator + "x");
#endif
}

}  // namespace
