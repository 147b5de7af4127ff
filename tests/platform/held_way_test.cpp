// The way below the target held open: while it is held no directory on it
// can be renamed by a Windows program. (A host program can under Wine, which
// passes by Windows' share modes: end-to-end scenario 23 shows that the files
// then follow the held directory.)
#include "platform/win32/held_way.h"

#include <gtest/gtest.h>

#include <string>

#include "install/scratch_dir.h"

namespace {

using tvtest::ScratchDir;

// The path to the name and the length of its target part (with its final
// backslash); the way to hold ends at the name's separator.
struct NameBelow {
  std::string path;
  size_t below;
  size_t parentEnd;
};

NameBelow nameBelow(const ScratchDir& scratch, const std::string& relative) {
  const std::string target = scratch.internal() + "\\";
  const std::string path = target + relative;
  return {path, target.size(), path.rfind('\\')};
}

TEST(HeldWay, NoDirectoryOnAHeldWayCanBeRenamed) {
  ScratchDir scratch;
  const NameBelow name = nameBelow(scratch, "A\\B\\FILE.TXT");
  {
    HeldWay way;
    ASSERT_TRUE(holdWay(way, name.path.c_str(), name.below, name.parentEnd, true));
    EXPECT_EQ(way.count, 3u);  // the target, A and B
    for (const char* directory : {"A", "A\\B"}) {
      const std::string from = scratch.internal(directory);
      EXPECT_FALSE(MoveFileA(from.c_str(), (from + "-moved").c_str())) << directory;
    }
  }
  const std::string released = scratch.internal("A");
  EXPECT_TRUE(MoveFileA(released.c_str(), (released + "-moved").c_str()));
}

}  // namespace
