// The installation, `tvsfx test`'s check and the tests' collecting read-back
// all run the one extraction loop with a policy of their own: on the same
// archive they end with the same result code, and the two that go on after a
// failure still see every entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive_check.h"
#include "install/extraction_run.h"
#include "install/packed_fixture.h"
#include "pack/unpacked_archive.h"

namespace {

using tvpack::ArchiveEntry;
using tvpack::Bytes;
using tvtest::ScratchDir;

// Offsets within an entry header.
constexpr size_t FlagsLow = 3;
constexpr size_t VersionNeeded = 24;

std::vector<ArchiveEntry> threeFiles() {
  const char* names[] = {"FIRST.TXT", "DOC\\SECOND.TXT", "THIRD.BIN"};
  std::vector<ArchiveEntry> entries(3);
  for (unsigned i = 0; i < entries.size(); ++i) {
    entries[i].name = names[i];
    entries[i].data = tvtest::sampleData(8000 + 3000 * i, 40 + i);
  }
  return entries;
}

struct Results {
  int installed;
  ArchiveCheck check;
  std::vector<CheckedEntry> checked;
  UnpackedArchive collected;
};

// The same image through all three policies.
Results runAllPolicies(const Bytes& image) {
  ScratchDir scratch;
  Results results;
  results.installed = tvtest::extractImage(scratch, image).result;
  const std::string archive = (scratch.path() / "ARCHIVE.EXE").string();
  results.check = checkArchive(
      archive.c_str(), {[&](const CheckedEntry& entry) { results.checked.push_back(entry); },
                        [](const BadHeader&) {}});
  results.collected = unpackArchive(image);
  return results;
}

TEST(ExtractionPolicies, InstallCheckAndCollectEndWithTheSameResultCode) {
  const Bytes packed = tvpack::buildArchive(threeFiles());
  const struct {
    const char* name;
    std::function<void(Bytes&)> alter;
    int result;
  } cases[] = {
      {"good archive", [](Bytes&) {}, 0},
      {"damaged data in the second entry",
       [](Bytes& image) {
         const tvtest::PackedRange data = tvtest::packedRangeOf(image, 1);
         image[data.offset + data.length / 2] ^= 0x5A;
       },
       3},
      {"second entry needs unpack version 21",
       [](Bytes& image) { image[tvtest::blockOffsetOf(image, 1) + VersionNeeded] = 21; }, 1},
      {"last entry goes on in a next volume",
       [](Bytes& image) { image[tvtest::blockOffsetOf(image, 2) + FlagsLow] |= 0x02; }, 2},
      {"first entry continues an earlier volume",
       [](Bytes& image) { image[tvtest::blockOffsetOf(image, 0) + FlagsLow] |= 0x01; }, 2},
      {"no archive", [](Bytes& image) { image = tvtest::sampleData(5000, 9); }, 2},
  };
  for (const auto& c : cases) {
    Bytes image = packed;
    c.alter(image);
    const Results results = runAllPolicies(image);
    EXPECT_EQ(results.installed, c.result) << c.name;
    EXPECT_EQ(results.check.result, c.result) << c.name;
    EXPECT_EQ(results.collected.result, c.result) << c.name;
    // The check says why whenever it fails.
    EXPECT_EQ(results.check.error.empty(), c.result == 0) << c.name;
    if (c.result == 0 || c.result == 2) {
      for (const CheckedEntry& entry : results.checked)
        EXPECT_EQ(entry.outcome, EntryGood) << c.name;
    }
  }
}

TEST(ExtractionPolicies, CheckAndCollectGoOnAfterAFailureAndCollectReturnsTheBytes) {
  // Not solid, so the entries after the damaged one decode on their own.
  const std::vector<ArchiveEntry> entries = threeFiles();
  Bytes image = tvpack::buildArchive(entries, {.solid = false});
  const tvtest::PackedRange damaged = tvtest::packedRangeOf(image, 0);
  image[damaged.offset + damaged.length / 2] ^= 0x5A;

  const Results results = runAllPolicies(image);
  EXPECT_EQ(results.installed, 3);
  EXPECT_EQ(results.check.result, 3);
  ASSERT_EQ(results.checked.size(), 3u);
  EXPECT_EQ(results.checked[0].outcome, EntryDamaged);
  EXPECT_EQ(results.checked[1].outcome, EntryGood);
  EXPECT_EQ(results.checked[2].outcome, EntryGood);

  EXPECT_EQ(results.collected.result, 3);
  ASSERT_EQ(results.collected.entries.size(), 3u);
  EXPECT_FALSE(results.collected.entries[0].checksumMatches);
  for (size_t i = 1; i < entries.size(); ++i) {
    const UnpackedEntry& got = results.collected.entries[i];
    EXPECT_EQ(got.name, entries[i].name);
    EXPECT_TRUE(got.checksumMatches) << got.name;
    EXPECT_EQ(got.data, entries[i].data) << got.name;
  }
}

}  // namespace
