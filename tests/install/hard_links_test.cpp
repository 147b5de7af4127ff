// Hard links planted in the target: a file with more than one link shares
// its data, time and mode with a name outside, so it is treated like a link.
// Natively: the rule itself, and installations over links to a file outside
// at an output name, at a kept TARNZIP.SET and at the name of an entry
// refused for its unpack version; the outside file keeps its bytes, its
// mode and its time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "install/extraction_run.h"
#include "platform/shared_file_rule.h"

namespace {

namespace fs = std::filesystem;
using tvpack::Bytes;

TEST(SharedFileRule, AFileWithMoreThanOneLinkIsNeverChangedThroughItsName) {
  const struct {
    uint32_t links;
    bool readOnly;
    bool setMetadata;
    bool clearToRemove;
  } cases[] = {
      {1, false, true, true},           {1, true, true, true},
      {2, false, false, true},          {2, true, false, false},
      {UINT32_MAX, true, false, false},  // a count that could not be read
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maySetMetadataOfFile(c.links), c.setMetadata) << c.links << " " << c.readOnly;
    EXPECT_EQ(mayClearReadOnlyToRemove(c.links, c.readOnly), c.clearToRemove)
        << c.links << " " << c.readOnly;
  }
}

TEST(HardLinks, OutsideFileKeepsItsBytesModeAndTime) {
  const struct {
    const char* name;
    uint8_t versionNeeded;
    int result;
  } cases[] = {{"FILE.TXT", 20, 0}, {"TARNZIP.SET", 20, 0}, {"OLD.DAT", 29, 1}};
  for (const auto& c : cases) {
    tvtest::ScratchDir scratch;
    const fs::path outside = scratch.path() / "outside";
    tvtest::writeFile(outside, "outside's bytes");
    ASSERT_EQ(chmod(outside.c_str(), 0640), 0);
    const auto timeBefore = fs::last_write_time(outside);
    fs::create_directories(scratch.path() / "T");
    fs::create_hard_link(outside, scratch.path() / "T" / c.name);

    Bytes image = tvtest::archiveStart();
    auto entry = tvtest::emptyEntry(c.name, 0x21);  // read-only
    entry.dosDateTime = tvpack::dosDateTimeOf(1998, 11, 16, 22, 3, 4);
    entry.versionNeeded = c.versionNeeded;
    tvpack::appendEntryHeader(image, entry);
    const auto run = tvtest::extractImage(scratch, image);

    EXPECT_EQ(run.result, c.result) << c.name;
    struct stat status;
    ASSERT_EQ(stat(outside.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << c.name;
    EXPECT_EQ(fs::last_write_time(outside), timeBefore) << c.name;
    EXPECT_EQ(tvtest::readFile(outside), "outside's bytes") << c.name;
  }
}

}  // namespace
