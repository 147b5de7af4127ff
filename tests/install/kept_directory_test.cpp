// The directory a walk below the target reached is kept for the next name
// in it only while that very directory stands at its path with no link on
// the way: a directory moved outside in the middle of a run, with a link to
// it put in its place, receives nothing more.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "install/scratch_dir.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Creates NAME below target (internal form) as the installation does.
bool createBelow(const std::string& target, const std::string& name) {
  std::string path = target + "\\" + name;
  path.push_back('\0');  // room for the second NUL a removal may write
  FILE* file = platformCreateFileAnew(path.data(), target.size() + 1);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

TEST(KeptDirectory, LinkInTheMiddleOfItsPathIsNotFollowed) {
  const struct {
    const char* kept;  // the directory the first file goes into
    const char* link;  // what is moved outside and replaced by a link
  } cases[] = {{"SUB\\DEEP", "SUB"}, {"SUB\\DEEP\\DEEPER", "SUB\\DEEP"}, {"SUB", "SUB"}};
  for (const auto& c : cases) {
    tvtest::ScratchDir scratch;
    fs::create_directories(scratch.path() / "T");
    const std::string target = scratch.internal("T");
    const std::string kept = c.kept;
    ASSERT_TRUE(createBelow(target, kept + "\\FIRST.TXT")) << c.kept;

    std::string link = c.link;
    for (char& ch : link) ch = ch == '\\' ? '/' : ch;
    fs::rename(scratch.path() / "T" / link, scratch.path() / "moved");
    fs::create_directory_symlink(scratch.path() / "moved", scratch.path() / "T" / link);

    EXPECT_FALSE(createBelow(target, kept + "\\SECOND.TXT")) << c.kept;
    for (const auto& item : fs::recursive_directory_iterator(scratch.path() / "moved")) {
      EXPECT_NE(item.path().filename(), "SECOND.TXT") << c.kept << ": " << item.path();
    }
  }
}

}  // namespace
