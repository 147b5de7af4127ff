// Links planted below the target, the way another user could leave them in a
// folder an elevated setup writes to: nothing outside the target is ever
// created, replaced, removed, made writable or given a time or attributes
// through them. The same cases run natively and under Wine, where the links
// are made in the prefix's host directories.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "install/extraction_run.h"
#include "install/planted_link.h"
#include "install/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using tvpack::appendEntryHeader;
using tvpack::Bytes;
using tvtest::archiveStart;
using tvtest::emptyEntry;
using tvtest::extractImage;
using tvtest::PlantedLinks;
using tvtest::ScratchDir;

constexpr const char* CannotInstall = ": Cannot install file.\n";

// Beside the target: what the links lead to. The files have old times, so
// that any write shows.
void makeOutside(const fs::path& outside) {
  tvtest::writeFile(outside / "FILE.TXT", "mine");
  tvtest::writeFile(outside / "RO.TXT", "mine, read-only");
  fs::create_directories(outside / "DIR");
  const auto old = fs::last_write_time(outside) - std::chrono::hours(24 * 365);
  for (const char* name : {"FILE.TXT", "RO.TXT"}) fs::last_write_time(outside / name, old);
  tvtest::setReadOnly(outside / "RO.TXT");
}

// Every name below root with its kind, bytes, write permission and time.
std::string snapshotOf(const fs::path& root) {
  std::vector<fs::path> items = {root};
  for (const auto& item : fs::recursive_directory_iterator(root)) items.push_back(item.path());
  std::string snapshot;
  for (const fs::path& item : items) {
    snapshot += fs::relative(item, root).generic_string();
    snapshot += fs::is_directory(item) ? " dir" : " file '" + tvtest::readFile(item) + "'";
    snapshot += tvtest::isWritable(item) ? " writable " : " read-only ";
    snapshot += std::to_string(fs::last_write_time(item).time_since_epoch().count()) + "\n";
  }
  return snapshot;
}

enum Outcome {
  Installed,  // the link at the output name is gone and a file stands there
  Kept,       // the settings file is kept: the link stays, nothing is set through it
  Refused,    // result 1; "Cannot install file." unless the unpack version was refused
};

struct Link {
  const char* where;   // below the scratch directory
  const char* target;  // relative to the link's directory
};

struct PlantedCase {
  const char* title;
  Link link;
  const char* entryName;
  uint32_t attributes;
  uint8_t versionNeeded;
  Outcome outcome;
  // Wine 8 follows a link in every call that deletes, and hides a link to
  // nothing from every call: there a link at an output name stays, and
  // creating the file there fails.
  Outcome outcomeUnderWine;
};

const PlantedCase plantedCases[] = {
    {"a directory link below the target",
     {"T/LINK", "../OUTSIDE"},
     "LINK\\PWNED.TXT",
     0x20,
     20,
     Refused,
     Refused},
    {"new directories under a directory link",
     {"T/SUB", "../OUTSIDE"},
     "SUB\\DEEP\\NEW\\X",
     0x20,
     20,
     Refused,
     Refused},
    {"a directory link under a real directory",
     {"T/REAL/LINK", "../../OUTSIDE"},
     "REAL\\LINK\\X.TXT",
     0x20,
     20,
     Refused,
     Refused},
    {"a link to nothing at an output name",
     {"T/A.TXT", "../OUTSIDE/NEW.TXT"},
     "A.TXT",
     0x20,
     20,
     Installed,
     Refused},
    {"a link to nothing at the settings file",
     {"T/TARNZIP.SET", "../OUTSIDE/NEW.SET"},
     "TARNZIP.SET",
     0x21,
     20,
     Kept,
     Refused},
    {"a link to a read-only file outside at an output name",
     {"T/A.TXT", "../OUTSIDE/RO.TXT"},
     "A.TXT",
     0x20,
     20,
     Installed,
     Refused},
    {"a kept settings file that is a link",
     {"T/TARNZIP.SET", "../OUTSIDE/FILE.TXT"},
     "TARNZIP.SET",
     0x21,
     20,
     Kept,
     Kept},
    {"a link at the name of an entry refused for its unpack version",
     {"T/A.TXT", "../OUTSIDE/FILE.TXT"},
     "A.TXT",
     0x21,
     21,
     Refused,
     Refused},
    {"an entry refused for its unpack version under a directory link",
     {"T/SUB", "../OUTSIDE"},
     "SUB\\FILE.TXT",
     0x21,
     21,
     Refused,
     Refused},
    {"a file entry over a link to a directory",
     {"T/D", "../OUTSIDE/DIR"},
     "D",
     0x21,
     20,
     Installed,
     Refused},
};

TEST(PlantedLinks, NothingOutsideTheTargetIsTouchedThroughALinkBelowIt) {
  const bool underWine = tvtest::runningUnderWine();
  for (const PlantedCase& c : plantedCases) {
    SCOPED_TRACE(c.title);
    ScratchDir scratch;
    makeOutside(scratch.path() / "OUTSIDE");
    const fs::path link = scratch.path() / c.link.where;
    fs::create_directories(link.parent_path());
    PlantedLinks links;
    links.plant(link, c.link.target);
    const std::string outsideBefore = snapshotOf(scratch.path() / "OUTSIDE");

    Bytes image = archiveStart();
    auto entry = emptyEntry(c.entryName, c.attributes);
    entry.versionNeeded = c.versionNeeded;
    appendEntryHeader(image, entry);
    const auto run = extractImage(scratch, image);

    EXPECT_EQ(snapshotOf(scratch.path() / "OUTSIDE"), outsideBefore);
    const Outcome outcome = underWine ? c.outcomeUnderWine : c.outcome;
    const fs::path output = scratch.path() / "T" / c.entryName;  // one component where looked at
    switch (outcome) {
      case Installed:
        EXPECT_EQ(run.result, 0);
        EXPECT_FALSE(fs::is_symlink(output));
        EXPECT_TRUE(fs::is_regular_file(output));
        break;
      case Kept:
        EXPECT_EQ(run.result, 0);
        // Under Wine a link shows as what it points to: the snapshot is the check.
        if (!underWine) {
          EXPECT_TRUE(fs::is_symlink(output));
        }
        break;
      case Refused:
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.messages, c.versionNeeded == 20
                                    ? scratch.internal("T") + "\\" + c.entryName + CannotInstall
                                    : "");
        break;
    }
  }
}

TEST(PlantedLinks, TargetThatIsItselfALinkIsTheUsersChoice) {
  ScratchDir scratch;
  fs::create_directories(scratch.path() / "REAL");
  tvtest::writeFile(scratch.path() / "REAL" / "TARNZIP.SET", "user settings");
  tvtest::writeFile(scratch.path() / "REAL" / "OLD.TXT", "old");
  PlantedLinks links;
  links.plant(scratch.path() / "T", "REAL");

  Bytes image = archiveStart();
  for (const char* name : {"TARNZIP.SET", "OLD.TXT", "SUB\\NEW.TXT"}) {
    appendEntryHeader(image, emptyEntry(name));
  }
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.messages, "");
  EXPECT_EQ(tvtest::treeOf(scratch.path() / "REAL"), "OLD.TXT\nSUB/\nSUB/NEW.TXT\nTARNZIP.SET\n");
  EXPECT_EQ(tvtest::readFile(scratch.path() / "REAL" / "TARNZIP.SET"), "user settings");
  EXPECT_EQ(tvtest::readFile(scratch.path() / "REAL" / "OLD.TXT"), "");
}

}  // namespace
