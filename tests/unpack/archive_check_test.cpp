// `tvsfx test`'s check of a whole archive: the verdict per entry and the
// installation's result code, on archives made by the packer and then altered
// where a test needs it (an entry's data, version or flags).
#include "archive_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/archive_builder.h"
#include "temp_path.h"
#include "unpack/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

// In buildArchive images the first entry header begins right after these 20 bytes.
constexpr size_t FirstBlock = 7 + 13;  // marker and archive header

// Offsets of the entry headers of an image that buildArchive made.
std::vector<size_t> entryOffsets(const Bytes& archive) {
  std::vector<size_t> offsets;
  // The header length is the 16-bit little-endian value at bytes 5-6 and the packed size the
  // 32-bit one at 7-10. The next header lies at header length plus packed size. The walk stops
  // when fewer than the 11 bytes holding both fields remain.
  for (size_t at = FirstBlock; at + 11 <= archive.size();) {
    offsets.push_back(at);
    const uint32_t headerLength = archive[at + 5] | archive[at + 6] << 8;
    uint32_t packed = 0;
    for (int i = 3; i >= 0; --i) packed = packed << 8 | archive[at + 7 + i];
    at += headerLength + packed;
  }
  return offsets;
}

struct Checked {
  ArchiveCheck check;
  std::vector<CheckedEntry> entries;
};

// The image goes to a unique temporary file, which is removed after checkArchive has reported each
// entry to the callback in archive order.
Checked checkImage(const Bytes& image) {
  const std::filesystem::path path = fixtures::uniqueTempPath("tv-archive-check");
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
  Checked checked;
  checked.check = checkArchive(
      path.string().c_str(), [&](const CheckedEntry& entry) { checked.entries.push_back(entry); });
  std::filesystem::remove(path);
  return checked;
}

// The sizes sum to 30000+40000+50000 = 120000, the byte total expected; the directory "docs" adds
// nothing.
Bytes sampleArchive() {
  return tvpack::buildArchive({
      {"readme.txt", fixtures::sampleText(30000, 5)},
      {"docs", {}, 0, 0x10, true},
      {"docs\\setup.c", fixtures::sampleSource(40000, 6)},
      {"qvtx.exe", fixtures::sampleBinary(50000, 7)},
  });
}

TEST(ArchiveCheck, GoodArchiveHasEveryEntryGoodAndTheDirectorySkipped) {
  const Checked checked = checkImage(sampleArchive());
  // The directory is reported as EntrySkipped, not EntryGood.
  EXPECT_EQ(checked.check.result, 0);
  EXPECT_EQ(checked.check.entryCount, 4u);
  EXPECT_EQ(checked.check.bytes, 120000u);
  ASSERT_EQ(checked.entries.size(), 4u);
  for (const CheckedEntry& entry : checked.entries) {
    EXPECT_EQ(entry.outcome, entry.name == "docs" ? EntrySkipped : EntryGood) << entry.name;
  }
}

struct AlterCase {
  const char* name;
  int entry;      // index of the entry header altered
  size_t offset;  // byte within the header, or past it into the packed data
  uint8_t value;
  bool xorValue;  // XOR instead of set
  int result;
  std::vector<EntryOutcome> outcomes;
};

// The cases give 3 for damaged data, 1 for a refused version (12 and 21, while 13 is accepted),
// and 2, with no entries reported, when the first entry is flagged as continued. The same flag on
// a later entry leaves the result 0.
TEST(ArchiveCheck, ResultCodeIsTheInstallationsFirstFailure) {
  const AlterCase cases[] = {
      {"damaged data of the last entry",
       3,
       200,
       0x40,
       true,
       3,
       {EntryGood, EntrySkipped, EntryGood, EntryDamaged}},
      {"unpack version 21",
       2,
       24,
       21,
       false,
       1,
       {EntryGood, EntrySkipped, EntryRefused, EntryGood}},
      {"unpack version 12",
       0,
       24,
       12,
       false,
       1,
       {EntryRefused, EntrySkipped, EntryGood, EntryGood}},
      {"unpack version 13 is accepted",
       0,
       24,
       13,
       false,
       0,
       {EntryGood, EntrySkipped, EntryGood, EntryGood}},
      {"first entry continued from another volume", 0, 3, 0x01, true, 2, {}},
      {"a later entry flagged continued is not looked at",
       2,
       3,
       0x01,
       true,
       0,
       {EntryGood, EntrySkipped, EntryGood, EntryGood}},
  };
  const Bytes original = sampleArchive();
  const std::vector<size_t> offsets = entryOffsets(original);
  ASSERT_EQ(offsets.size(), 4u);
  for (const AlterCase& c : cases) {
    Bytes image = original;
    size_t at = offsets[c.entry] + c.offset;
    // An offset of 32 or more lands in the packed data: with offset 200, the byte changed is 200
    // past the end of the entry's header.
    if (c.offset >= 32)
      at += image[offsets[c.entry] + 5] | image[offsets[c.entry] + 6] << 8;  // into the data
    image[at] = c.xorValue ? image[at] ^ c.value : c.value;
    const Checked checked = checkImage(image);
    EXPECT_EQ(checked.check.result, c.result) << c.name;
    ASSERT_EQ(checked.entries.size(), c.outcomes.size()) << c.name;
    for (size_t i = 0; i < c.outcomes.size(); ++i) {
      EXPECT_EQ(checked.entries[i].outcome, c.outcomes[i])
          << c.name << ": " << checked.entries[i].name;
    }
  }
}

// Data with no archive in it gives 2 and an error text, and no entry is reported.
TEST(ArchiveCheck, FileWithoutAnArchiveGivesTwo) {
  const Checked checked = checkImage(fixtures::sampleBinary(5000, 8));
  EXPECT_EQ(checked.check.result, 2);
  EXPECT_FALSE(checked.check.error.empty());
  EXPECT_TRUE(checked.entries.empty());
}

}  // namespace
