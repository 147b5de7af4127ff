// `tvsfx test`'s check of a whole archive: the verdict per entry and the
// installation's result code, on archives made by the packer and then altered
// where a test needs it (an entry's data, version or flags).
#include "archive_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/checksum.h"
#include "pack/archive_builder.h"
#include "pack/block_writer.h"
#include "temp_path.h"
#include "unpack/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t FirstBlock = 7 + 13;  // marker and archive header

// Offsets of the entry headers of an image that buildArchive made.
std::vector<size_t> entryOffsets(const Bytes& archive) {
  std::vector<size_t> offsets;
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
  std::vector<BadHeader> badHeaders;
};

// Stores the checksum that the entry header at `at` should carry after a
// change: bytes 2 to 31 and the name.
void resealEntryHeader(Bytes& image, size_t at) {
  const size_t nameLength = image[at + 26] | image[at + 27] << 8;
  const uint16_t checksum = headerChecksumOf(image.data() + at + 2, 30 + nameLength);
  image[at] = checksum & 0xFF;
  image[at + 1] = checksum >> 8;
}

Checked checkImage(const Bytes& image) {
  const std::filesystem::path path = fixtures::uniqueTempPath("tv-archive-check");
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);
  Checked checked;
  checked.check = checkArchive(
      path.string().c_str(), {[&](const CheckedEntry& entry) { checked.entries.push_back(entry); },
                              [&](const BadHeader& bad) { checked.badHeaders.push_back(bad); }});
  std::filesystem::remove(path);
  return checked;
}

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
      {"the third entry without its added-size flag: its data reach back before its header",
       2,
       4,
       0x80,
       true,
       3,
       {EntryGood, EntrySkipped, EntryDataOutside}},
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
    if (c.offset >= 32)
      at += image[offsets[c.entry] + 5] | image[offsets[c.entry] + 6] << 8;  // into the data
    image[at] = c.xorValue ? image[at] ^ c.value : c.value;
    // A header changed as a packer would have written it: its checksum fits.
    if (c.offset < 32) resealEntryHeader(image, offsets[c.entry]);
    const Checked checked = checkImage(image);
    EXPECT_EQ(checked.check.result, c.result) << c.name;
    EXPECT_TRUE(checked.badHeaders.empty()) << c.name;
    ASSERT_EQ(checked.entries.size(), c.outcomes.size()) << c.name;
    for (size_t i = 0; i < c.outcomes.size(); ++i) {
      EXPECT_EQ(checked.entries[i].outcome, c.outcomes[i])
          << c.name << ": " << checked.entries[i].name;
    }
  }
}

// Header checksums: the archive header's covers its bytes 2 to 12, an entry
// header's its bytes 2 to 31 and the name. A header that does not match makes
// a run that the installation would finish end with 3; other block types
// carry no checksum the format defines and are not judged.
TEST(ArchiveCheck, BlockHeadersWhoseChecksumDoesNotMatchAreReportedAndGiveThree) {
  const Bytes original = sampleArchive();
  const std::vector<size_t> offsets = entryOffsets(original);
  ASSERT_EQ(offsets.size(), 4u);
  const int32_t lastEntry = static_cast<int32_t>(offsets[3]);
  const struct {
    const char* name;
    std::function<void(Bytes&)> alter;
    int result;
    std::vector<std::string> badHeaders;  // "entry name" or "type@offset"
  } cases[] = {
      {"good archive", [](Bytes&) {}, 0, {}},
      {"a changed name byte",
       [&](Bytes& image) { image[offsets[2] + 32] = 'D'; },
       3,
       {"Docs\\setup.c"}},
      {"a flipped directory bit: the file would be passed over",
       [&](Bytes& image) { image[offsets[0] + 28] |= 0x10; },
       3,
       {"readme.txt"}},
      {"a changed stored checksum",
       [&](Bytes& image) { image[offsets[3]] ^= 0x01; },
       3,
       {"qvtx.exe"}},
      {"the archive header's block type changed",
       [](Bytes& image) { image[9] = 0x72; },
       3,
       {"114@7"}},
      {"an entry's block type changed into the archive header's: passed over",
       [&](Bytes& image) { image[offsets[3] + 2] = 0x73; },
       3,
       {"115@" + std::to_string(lastEntry)}},
      {"an archive header with bytes after its fixed part (not covered)",
       [](Bytes& image) {
         image.insert(image.begin() + 20, {0xAA, 0xBB, 0xCC});
         image[12] = 16;  // header length, covered by the checksum
         const uint16_t checksum = headerChecksumOf(image.data() + 9, 11);
         image[7] = checksum & 0xFF;
         image[8] = checksum >> 8;
       },
       0,
       {}},
      {"a closing block of another type: no checksum to verify",
       [](Bytes& image) {
         tvpack::BlockFields block;
         block.blockType = 0x76;
         block.blockFlags = 0x4000;
         block.body = Bytes(87, 0x11);
         block.headerChecksum = 0x1234;
         tvpack::appendBlock(image, block);
       },
       0,
       {}},
  };
  for (const auto& c : cases) {
    Bytes image = original;
    c.alter(image);
    const Checked checked = checkImage(image);
    EXPECT_EQ(checked.check.result, c.result) << c.name;
    EXPECT_EQ(checked.check.error.empty(), c.result == 0) << c.name;
    std::vector<std::string> seen;
    for (const BadHeader& bad : checked.badHeaders) {
      seen.push_back(!bad.entryName.empty()
                         ? bad.entryName
                         : std::to_string(bad.blockType) + "@" + std::to_string(bad.position));
      EXPECT_NE(bad.stored, bad.computed) << c.name;
    }
    EXPECT_EQ(seen, c.badHeaders) << c.name;
  }
}

TEST(ArchiveCheck, FileWithoutAnArchiveGivesTwo) {
  const Checked checked = checkImage(fixtures::sampleBinary(5000, 8));
  EXPECT_EQ(checked.check.result, 2);
  EXPECT_FALSE(checked.check.error.empty());
  EXPECT_TRUE(checked.entries.empty());
}

}  // namespace
