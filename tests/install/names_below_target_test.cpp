// The platform's operations on names below a target directory, through
// whichever backend is linked: the same cases run natively and under Wine.
// What they do with links is shown by the planted-link extraction tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "install/extraction_run.h"
#include "install/scratch_dir.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using tvtest::ScratchDir;

// The scratch directory as the target, with its final backslash, and a name below it.
struct NameBelow {
  char path[300] = {};
  size_t below = 0;

  NameBelow(const ScratchDir& scratch, const std::string& name) {
    const std::string target = scratch.internal() + "\\";
    below = target.size();
    strcpy(path, (target + name).c_str());
  }
};

TEST(RemoveBelow, RemovesAFileAlsoAReadOnlyOneAndNothingElse) {
  const struct {
    const char* title;
    bool readOnlyFile;  // else a directory with a file in it
    bool removed;
  } cases[] = {
      {"a read-only file", true, true},
      {"a directory", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDir scratch;
    const fs::path item = scratch.path() / "ITEM";
    if (c.readOnlyFile) {
      tvtest::writeFile(item, "x");
      tvtest::setReadOnly(item);
    } else {
      tvtest::writeFile(item / "KEEP.TXT", "keep");
    }
    NameBelow name(scratch, "ITEM");
    const std::string text = name.path;
    EXPECT_EQ(platformRemoveBelow(name.path, name.below), c.removed);
    EXPECT_EQ(fs::exists(item), !c.removed);
    EXPECT_EQ(name.path, text) << "the path text stays";
  }
  ScratchDir empty;
  NameBelow missing(empty, "MISSING");
  EXPECT_FALSE(platformRemoveBelow(missing.path, missing.below));
}

TEST(CreateFileAnew, MakesItsDirectoriesAndReplacesAFileButNoDirectory) {
  const struct {
    const char* name;
    bool created;
    const char* tree;  // afterwards
  } cases[] = {
      {"NEW.TXT", true, "D/\nD/KEEP.TXT\nF\nNEW.TXT\nRO.TXT\n"},
      {"A\\B\\NEW.TXT", true, "A/\nA/B/\nA/B/NEW.TXT\nD/\nD/KEEP.TXT\nF\nRO.TXT\n"},
      {"RO.TXT", true, "D/\nD/KEEP.TXT\nF\nRO.TXT\n"},
      {"D", false, "D/\nD/KEEP.TXT\nF\nRO.TXT\n"},
      {"F\\SUB\\NAME", false, "D/\nD/KEEP.TXT\nF\nRO.TXT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    tvtest::writeFile(scratch.path() / "D" / "KEEP.TXT", "keep");
    tvtest::writeFile(scratch.path() / "F", "file");
    tvtest::writeFile(scratch.path() / "RO.TXT", "old");
    tvtest::setReadOnly(scratch.path() / "RO.TXT");
    NameBelow name(scratch, c.name);
    FILE* created = platformCreateFileAnew(name.path, name.below);
    EXPECT_EQ(created != nullptr, c.created);
    if (created != nullptr) {
      EXPECT_EQ(fwrite("new", 1, 3, created), 3u);
      rewind(created);
      char back[4] = {};
      EXPECT_EQ(fread(back, 1, 3, created), 3u) << "open for reading too";
      EXPECT_STREQ(back, "new");
      fclose(created);
    }
    EXPECT_EQ(tvtest::treeOf(scratch.path()), c.tree);
    EXPECT_EQ(tvtest::readFile(scratch.path() / "D" / "KEEP.TXT"), "keep");
  }
}

TEST(NameTaken, FilesAndDirectoriesTakeANameMissingOnesDoNot) {
  ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "F.TXT", "x");
  fs::create_directories(scratch.path() / "D");
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"F.TXT", true}, {"D", true}, {"NONE", false}, {"NONE\\F.TXT", false}};
  for (const auto& c : cases) {
    NameBelow name(scratch, c.name);
    EXPECT_EQ(platformNameTaken(name.path, name.below), c.taken) << c.name;
  }
}

}  // namespace
