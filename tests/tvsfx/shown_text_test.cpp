// Names and paths as the commands show them: no byte that a terminal takes as
// a control reaches it, everything else stays as stored.
#include "shown_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ShownText, ControlBytesOfStoredNamesBecomeQuestionMarks) {
  const struct {
    std::string stored, shown;
  } cases[] = {
      {"docs\\readme.txt", "docs\\readme.txt"},
      {"\x1b]0;owned\x07title.txt", "?]0;owned?title.txt"},  // retitles the terminal
      {"a\x1b[2Kb\rc", "a?[2Kb?c"},                          // erases and overprints
      {"line\nbreak", "line?break"},
      {std::string("nul\0byte", 8), "nul?byte"},
      {"del\x7f", "del?"},
      {"csi\x9b"
       "31m",
       "csi?31m"},  // the 8-bit control sequence introducer
      {"c1\xc2\x9b"
       "31m",
       "c1\xc2?31m"},          // and as UTF-8
      {"caf\xe9", "caf\xe9"},  // Latin-1 letters stay
  };
  for (const auto& c : cases) EXPECT_EQ(printableName(c.stored), c.shown) << c.shown;
}

TEST(ShownText, PathsUseTheSystemsSeparator) {
  const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
  EXPECT_EQ(shownPath("out\\docs\\a\x1b.txt"), "out" + separator + "docs" + separator + "a?.txt");
}

}  // namespace
