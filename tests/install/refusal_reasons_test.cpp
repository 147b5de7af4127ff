// A file refused below the target names its real reason: a link on the
// way, a file where a directory is needed, a directory at the name, rather
// than whatever an earlier call left ("Success").
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "install/extraction_run.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using tvpack::Bytes;

TEST(RefusalReason, EveryRefusedFileNamesItsRealReason) {
  const struct {
    const char* what;
    std::function<void(const fs::path& target)> prepare;
    const char* reason;
  } cases[] = {
      {"a link on the way",
       [](const fs::path& target) {
         fs::create_directories(target.parent_path() / "elsewhere");
         fs::create_directory_symlink(target.parent_path() / "elsewhere", target / "SUB");
       },
       "a directory on the way is a link, which is never followed below the target"},
      {"a file on the way",
       [](const fs::path& target) { tvtest::writeFile(target / "SUB", "a file"); },
       "a file stands where a directory is needed"},
      {"a directory at the name",
       [](const fs::path& target) { fs::create_directories(target / "SUB" / "FILE.TXT"); },
       "a directory stands at the name"},
  };
  for (const auto& c : cases) {
    tvtest::ScratchDir scratch;
    fs::create_directories(scratch.path() / "T");
    c.prepare(scratch.path() / "T");
    Bytes image = tvtest::archiveStart();
    tvpack::appendEntryHeader(image, tvtest::emptyEntry("SUB\\FILE.TXT"));
    const auto run = tvtest::extractImage(scratch, image);
    EXPECT_EQ(run.result, 1) << c.what;
    EXPECT_STREQ(platformFailureReason(), c.reason) << c.what;
  }
}

}  // namespace
