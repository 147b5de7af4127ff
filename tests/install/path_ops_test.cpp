// The path and file operations, through whichever platform backend is linked:
// the same cases run natively and under Wine.
#include "install/path_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "install/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using tvtest::ScratchDir;

struct StringCase {
  const char* path;
  const char* expected;
};

TEST(PathText, TrailingBackslashIsAddedOnlyWhereMissing) {
  const StringCase cases[] = {
      {"", ""},
      {"C:\\", "C:\\"},
      {"C:\\A", "C:\\A\\"},
      {"C:/A/", "C:/A/\\"},  // only the backslash counts as a final separator
  };
  for (const StringCase& c : cases) {
    char buffer[16] = {};
    strcpy(buffer, c.path);
    addTrailingSlash(buffer);
    EXPECT_STREQ(buffer, c.expected) << "path: " << c.path;
  }
}

TEST(PathText, CutGoesBackToTheParentAndKeepsADriveRoot) {
  const StringCase cases[] =
      {
          {"C:\\WINDOWS", "C:\\"},   {"C:\\A\\B", "C:\\A"}, {"C:\\", "C:\\"},
          {"D:\\OS\\WIN", "D:\\OS"}, {"WINDOWS", ""},       {"\\TEMP", ""},
          {"ab\\cd", "ab\\"},  // the rule is by position: a third-character backslash stays
          {"a/b\\c", "a/b"},   // a slash is no separator here
      };
  for (const StringCase& c : cases) {
    char buffer[16] = {};
    strcpy(buffer, c.path);
    cutLastComponent(buffer);
    EXPECT_STREQ(buffer, c.expected) << "path: " << c.path;
  }
}

TEST(CreatePath, MakesMissingParentsFirst) {
  ScratchDir scratch;
  EXPECT_EQ(createPath(scratch.internal("N1\\N2\\N3").c_str()), 0);
  EXPECT_TRUE(fs::is_directory(scratch.path() / "N1" / "N2" / "N3"));
}

TEST(CreatePath, ReportsAnExistingDirectoryAsNotCreated) {
  ScratchDir scratch;
  EXPECT_EQ(createPath(scratch.internal().c_str()), 2);
}

TEST(CreatePath, FinalBackslashWithMissingParentGivesThreeAfterMakingBoth) {
  // The last attempt is made on the path with its backslash, which then exists.
  ScratchDir scratch;
  EXPECT_EQ(createPath(scratch.internal("N1\\N2\\").c_str()), 3);
  EXPECT_TRUE(fs::is_directory(scratch.path() / "N1" / "N2"));

  ScratchDir withParent;
  fs::create_directory(withParent.path() / "N1");
  EXPECT_EQ(createPath(withParent.internal("N1\\N2\\").c_str()), 0);
  EXPECT_TRUE(fs::is_directory(withParent.path() / "N1" / "N2"));
}

TEST(CreatePath, FailsBelowAFileAndOnAnEmptyPath) {
  ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "F", "x");
  EXPECT_EQ(createPath(scratch.internal("F\\SUB").c_str()), 2);
  EXPECT_EQ(createPath(""), 2);
}

TEST(PathExists, FindsFilesAndDirectoriesButNotMissingNames) {
  ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "F.TXT", "x");
  EXPECT_TRUE(pathExists(scratch.internal("F.TXT").c_str()));
  EXPECT_TRUE(pathExists(scratch.internal().c_str()));
  EXPECT_FALSE(pathExists(scratch.internal("MISSING").c_str()));
}

}  // namespace
