// An installation with a log (the unattended setup) tells the log every
// file's outcome by its output name, and what ended a run that no file shows,
// and shows nothing itself: no progress line, no message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/extraction_run.h"
#include "install/packed_fixture.h"
#include "install/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using tvpack::Bytes;
using tvtest::ScratchDir;
using tvtest::Shown;

// Offsets within an entry header.
constexpr size_t FlagsLow = 3;
// Writing 21 at this offset in the second entry's header makes that entry refused, so the run
// returns 1.
constexpr size_t VersionNeeded = 24;

// The entries are 6000, 8000 and 10000 bytes from seeds 70 to 72. The second sits in DOC, so its
// logged name keeps the backslash. The third is TARNZIP.SET, which is kept when the target already
// holds one.
Bytes threeFiles() {
  const char* names[] = {"FIRST.TXT", "DOC\\SECOND.TXT", "TARNZIP.SET"};
  std::vector<tvpack::ArchiveEntry> entries(3);
  for (unsigned i = 0; i < entries.size(); ++i) {
    entries[i].name = names[i];
    entries[i].data = tvtest::sampleData(6000 + 2000 * i, 70 + i);
  }
  return tvpack::buildArchive(entries);
}

TEST(InstallLog, EveryFileOutcomeAndRunFailureGoesToTheLogAndNothingIsShown) {
  const Bytes packed = threeFiles();
  const struct {
    const char* name;
    std::function<void(const fs::path& target)> prepare;
    std::function<void(Bytes&)> alter;
    // Results across the cases are 0 for all installed or kept, 1 for refused or not created, 2
    // for a run failure and 3 for damage.
    int result;
    const char* log;
  } cases[] = {
      {"all installed", [](const fs::path&) {}, [](Bytes&) {}, 0,
       "good FIRST.TXT\ngood DOC\\SECOND.TXT\ngood TARNZIP.SET\n"},
      {"settings file kept",
       [](const fs::path& target) { tvtest::writeFile(target / "TARNZIP.SET", "mine"); },
       [](Bytes&) {}, 0, "good FIRST.TXT\ngood DOC\\SECOND.TXT\nkept TARNZIP.SET\n"},
      {"second damaged", [](const fs::path&) {},
       [](Bytes& image) {
         const tvtest::PackedRange data = tvtest::packedRangeOf(image, 1);
         // Flipping one byte halfway through the second entry's packed data breaks its checksum.
         // The log shows "damaged", the result is 3, and the third entry is never reached.
         image[data.offset + data.length / 2] ^= 0x5A;
       },
       3, "good FIRST.TXT\ndamaged DOC\\SECOND.TXT\n"},
      {"second needs unpack version 21", [](const fs::path&) {},
       [](Bytes& image) { image[tvtest::blockOffsetOf(image, 1) + VersionNeeded] = 21; }, 1,
       "good FIRST.TXT\nrefused DOC\\SECOND.TXT\n"},
      {"a directory stands where the second goes",
       [](const fs::path& target) { fs::create_directories(target / "DOC" / "SECOND.TXT"); },
       [](Bytes&) {}, 1, "good FIRST.TXT\nnot-created DOC\\SECOND.TXT\n"},
      {"no archive", [](const fs::path&) {},
       [](Bytes& image) { image = tvtest::sampleData(3000, 5); }, 2, "run no-archive\n"},
      {"first continues an earlier volume", [](const fs::path&) {},
       [](Bytes& image) { image[tvtest::blockOffsetOf(image, 0) + FlagsLow] |= 0x01; }, 2,
       "run continued-from-previous\n"},
      {"last goes on in a next volume", [](const fs::path&) {},
       [](Bytes& image) { image[tvtest::blockOffsetOf(image, 2) + FlagsLow] |= 0x02; }, 2,
       "good FIRST.TXT\ngood DOC\\SECOND.TXT\ngood TARNZIP.SET\nrun continues-in-next-volume\n"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh scratch directory, so files prepared or installed by one case cannot
    // affect the next.
    ScratchDir scratch;
    c.prepare(scratch.path() / "T");
    // Each case alters its own copy, so the packed image stays intact for the cases after it.
    Bytes image = packed;
    c.alter(image);
    const auto run = tvtest::extractImage(scratch, image, "", Shown::InLog);
    EXPECT_EQ(run.result, c.result) << c.name;
    EXPECT_EQ(run.log, c.log) << c.name;
    // A logged run shows nothing on screen: both progress and messages must stay empty.
    EXPECT_EQ(run.progress + run.messages, "") << c.name;
  }
}

}  // namespace
