// Patterns for --exclude: the wildcards themselves, and which paths below the
// packed folder they leave out (the whole path or any tail after a '/').
#include "pack/name_pattern.h"

#include <gtest/gtest.h>

namespace tvpack {
namespace {

TEST(GlobMatches, WildcardsSetsAndEscapes) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"*.bak", "notes.bak", true},
      {"*.bak", "notes.bak.txt", false},
      {"*", "", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*", "dir/file", true},  // '*' crosses '/', as tar's --exclude
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"?.txt", "\xC3\x9C.txt", true},  // one character, two bytes
      {"[abc].h", "b.h", true},
      {"[abc].h", "d.h", false},
      {"[a-f]1", "e1", true},
      {"[!a-f]1", "e1", false},
      {"[^a-f]1", "z1", true},
      {"[]x]", "]", true},
      {"[\xC3\x84-\xC3\x96]", "\xC3\x9C", false},  // Ä-Ö leaves out Ü
      {"[\xC3\x84-\xC3\x96]", "\xC3\x96", true},
      {"\\*", "*", true},
      {"\\*", "a", false},
      {"[", "[", true},  // no closing bracket: a character of its own
      {"a[", "a[", true},
      {"CVS", "cvs", false},  // case counts, as in tar
      {"Gr\xC3\xB6\xC3\x9F*",
       "Gr\xC3\xB6\xC3\x9F"
       "en",
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(globMatches(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
  }
}

TEST(PathExcluded, APatternMatchesThePathOrAnyTailAfterASlash) {
  const struct {
    std::vector<std::string> patterns;
    const char* path;
    bool excluded;
  } cases[] = {
      {{"*.o"}, "build/deep/main.o", true},
      {{"*.o"}, "build/main.c", false},
      {{"build"}, "build", true},
      {{"build"}, "src/build", true},
      {{"build"}, "rebuild", false},
      {{"doc/*.tmp"}, "doc/a.tmp", true},
      {{"doc/*.tmp"}, "x/doc/a.tmp", true},
      {{"doc/*.tmp"}, "mydoc/a.tmp", false},
      {{"a.txt", "*.log"}, "logs/x.log", true},
      {{}, "anything", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pathExcluded(c.patterns, c.path), c.excluded) << c.path;
  }
}

TEST(PathExcluded, VersionControlPatternsLeaveOutTheirFoldersAndFiles) {
  const std::vector<std::string> vcs(versionControlPatterns().begin(),
                                     versionControlPatterns().end());
  for (const char* path : {".git", "sub/.gitignore", "CVS", "a/.svn", ".hg", "_darcs", ".bzr"}) {
    EXPECT_TRUE(pathExcluded(vcs, path)) << path;
  }
  for (const char* path : {"git", "src/main.c", ".github", "a/gitignore"}) {
    EXPECT_FALSE(pathExcluded(vcs, path)) << path;
  }
}

}  // namespace
}  // namespace tvpack
