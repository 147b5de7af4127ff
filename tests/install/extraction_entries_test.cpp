// The extraction run's decisions per entry, shown with entries that hold no
// bytes (so no packed data is needed): which entries are written, skipped or
// refused, what is shown, and the result codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "install/extraction.h"
#include "install/extraction_run.h"
#include "install/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using tvpack::appendBlock;
using tvpack::appendEntryHeader;
using tvpack::Bytes;
using tvtest::archiveStart;
using tvtest::emptyEntry;
using tvtest::extractImage;
using tvtest::ScratchDir;
using tvtest::treeOf;

// This is the tail of every failure message; the shown name is put in front of it.
constexpr const char* CannotInstall = ": Cannot install file.\n";

// A block of type 0x77 with flag 0x8000 and an added size of 5, followed by five filler bytes. The
// walk passes over it correctly only if it skips both the header and those five bytes.
Bytes subBlock() {
  tvpack::BlockFields block;
  block.blockType = 0x77;
  block.blockFlags = 0x8000;
  block.addedSize = 5;
  block.body = {1, 2, 3};
  Bytes bytes;
  appendBlock(bytes, block);
  bytes.insert(bytes.end(), {9, 9, 9, 9, 9});
  return bytes;
}

// An archive with only its start gives 0, writes nothing, and reports the target exactly as it was
// passed in.
TEST(Extraction, ArchiveWithoutEntriesInstallsNothingAndLeavesTheCallersTargetAlone) {
  ScratchDir scratch;
  const auto run = extractImage(scratch, archiveStart());
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"), "");
  EXPECT_EQ(run.targetAfter, scratch.internal("T"));
}

// Three images hold no archive: 200 filler bytes, a nine-byte image and an empty one. Each ends
// with 2 and shows nothing.
TEST(Extraction, MissingFileOrNoArchiveGivesTwoWithoutAnyMessage) {
  ScratchDir scratch;
  Bytes notAnArchive(200, 'Z');
  Bytes shortHeader = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00, 0x11, 0x22};
  for (const Bytes& image : {notAnArchive, shortHeader, Bytes{}}) {
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 2);
    EXPECT_EQ(run.progress + run.messages, "");
  }
  // Both output strings go to `shown`, so any progress or message text at all would make it
  // non-empty.
  std::string shown;
  EXPECT_EQ(tvtest::installShowing(scratch.internal("NO-SUCH-FILE"), scratch.internal("T").c_str(),
                                   &shown, &shown),
            2);
  EXPECT_EQ(shown, "");
}

// Forward slashes split names as backslashes do. Progress shows them as backslashes ("A/D.TXT" as
// "A\D.TXT"). The tree lists directories with a trailing slash, in sorted order.
TEST(Extraction, EntriesWithDirectoryPartsCreateTheirParentsFirst) {
  ScratchDir scratch;
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("TOP.TXT"));
  appendEntryHeader(image, emptyEntry("A\\B\\C.TXT"));
  appendEntryHeader(image, emptyEntry("A/D.TXT"));  // slashes separate too
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"), "A/\nA/B/\nA/B/C.TXT\nA/D.TXT\nTOP.TXT\n");
  EXPECT_EQ(run.progress, "TOP.TXT\nA\\B\\C.TXT\nA\\D.TXT\n");
  EXPECT_EQ(run.messages, "");
}

// Attribute 0x10 makes a directory. Attributes 0x08 and 0x18 make nothing and leave no log line. A
// host-3 entry with flags 0x80E0 is also a directory. Making one that already exists still counts
// as done.
TEST(Extraction, DirectoryEntriesMakeTheirDirectoriesAndVolumeLabelsNothing) {
  ScratchDir scratch;
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("EMPTYDIR", 0x10));
  appendEntryHeader(image, emptyEntry("DEEP\\ER/EMPTY", 0x10));  // parents made first
  appendEntryHeader(image, emptyEntry("LABEL", 0x08));
  appendEntryHeader(image, emptyEntry("LABELDIR", 0x18));
  auto unixDirectory = emptyEntry("UNIXDIR");
  unixDirectory.hostSystem = 3;
  unixDirectory.blockFlags = 0x80E0;
  appendEntryHeader(image, unixDirectory);
  appendEntryHeader(image, emptyEntry("FILE.TXT"));
  appendEntryHeader(image, emptyEntry("EMPTYDIR", 0x10));  // there already: still good
  const auto run = extractImage(scratch, image, "", tvtest::Shown::InLog);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"),
            "DEEP/\nDEEP/ER/\nDEEP/ER/EMPTY/\nEMPTYDIR/\nFILE.TXT\nUNIXDIR/\n");
  EXPECT_EQ(run.log,
            "made-directory EMPTYDIR\nmade-directory DEEP\\ER\\EMPTY\nmade-directory UNIXDIR\n"
            "good FILE.TXT\nmade-directory EMPTYDIR\n");
  // Only entries with data are shown as they are unpacked.
  EXPECT_EQ(extractImage(scratch, image).progress, "FILE.TXT\n");
}

// A directory entry that cannot be made ends the run with 1, just as a file entry does. The entry
// after it is never written, nothing appears outside T, and a file standing in the way keeps its
// content.
TEST(Extraction, DirectoryEntryThatCannotBeMadeFailsLikeAFile) {
  struct Case {
    const char* name;
    const char* standing;  // a file already at this name below T, or none
    const char* log;
  };
  const Case cases[] = {
      {"..\\OUT", nullptr, "not-created ..\\OUT\n"},
      {"NUL", nullptr, "not-created NUL\n"},
      {"TAKEN", "TAKEN", "not-created TAKEN\n"},
      {"FILE\\SUB", "FILE", "not-created FILE\\SUB\n"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    // T is made here so that it exists even in the cases where no standing file is written.
    fs::create_directories(scratch.path() / "T");
    if (c.standing != nullptr) tvtest::writeFile(scratch.path() / "T" / c.standing, "mine");
    Bytes image = archiveStart();
    appendEntryHeader(image, emptyEntry(c.name, 0x10));
    appendEntryHeader(image, emptyEntry("AFTER.TXT"));
    const auto run = extractImage(scratch, image, "", tvtest::Shown::InLog);
    EXPECT_EQ(run.result, 1) << c.name;
    EXPECT_EQ(run.log, c.log) << c.name;
    EXPECT_FALSE(fs::exists(scratch.path() / "T" / "AFTER.TXT")) << c.name;
    EXPECT_FALSE(fs::exists(scratch.path() / "OUT")) << c.name;
    if (c.standing != nullptr) {
      EXPECT_EQ(tvtest::readFile(scratch.path() / "T" / c.standing), "mine") << c.name;
    }
  }
}

TEST(Extraction, BytesCarriedByADirectoryEntryAreNeverReadAsBlocks) {
  // A directory entry whose added size covers a whole entry header: the hidden
  // entry must not be installed, the entry after the directory's bytes must.
  for (uint32_t attributes : {0x10u, 0x08u}) {
    ScratchDir scratch;
    Bytes hidden;
    appendEntryHeader(hidden, emptyEntry("HIDDEN.TXT"));
    Bytes image = archiveStart();
    auto directory = emptyEntry("DIR", attributes);
    // The directory's packed size equals the length of the hidden header, so its data are exactly
    // those bytes.
    directory.compressedSize = static_cast<uint32_t>(hidden.size());
    appendEntryHeader(image, directory);
    tvpack::appendBytes(image, hidden);
    appendEntryHeader(image, emptyEntry("AFTER.TXT"));
    const auto run = extractImage(scratch, image);
    // A result of 0 and a tree without HIDDEN.TXT show that the walk stepped over the directory's
    // data.
    EXPECT_EQ(run.result, 0);
    // The directory itself is made; a volume label makes nothing.
    EXPECT_EQ(treeOf(scratch.path() / "T"),
              attributes == 0x10 ? "AFTER.TXT\nDIR/\n" : "AFTER.TXT\n")
        << "attributes " << attributes;
  }
}

// Sub-blocks before, between and after the entries are skipped without affecting the result, and
// only the two entries land.
TEST(Extraction, SubBlocksArePassedOverAnywhere) {
  ScratchDir scratch;
  Bytes image = archiveStart();
  tvpack::appendBytes(image, subBlock());
  appendEntryHeader(image, emptyEntry("ONE.TXT"));
  tvpack::appendBytes(image, subBlock());
  appendEntryHeader(image, emptyEntry("TWO.TXT"));
  tvpack::appendBytes(image, subBlock());
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"), "ONE.TXT\nTWO.TXT\n");
}

TEST(Extraction, PackedSizeLeadingOutsideTheFileIsRefusedWithoutReadingIt) {
  // Without the added-size flag the walk steps over the header alone, while
  // the packed bytes are taken to end there: a packed size of 2^31 or more
  // puts their start before the file's first byte or 2 GB beyond it (found
  // by fuzzing: the subtraction overflowed). Such data lie outside the
  // entry, which is refused before anything is read or written.
  for (uint32_t packedSize : {0x80000000u, 0x80004000u}) {
    ScratchDir scratch;
    Bytes image = archiveStart();
    auto entry = emptyEntry("HUGE.TXT");
    // Flags of 0 leave out the 0x8000 flag that every other entry here carries.
    entry.blockFlags = 0x0000;
    entry.compressedSize = packedSize;
    appendEntryHeader(image, entry);
    appendEntryHeader(image, emptyEntry("AFTER.TXT"));
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 3) << "packed size " << packedSize;
    EXPECT_EQ(run.messages, "HUGE.TXT: Cannot install file.\n") << "packed size " << packedSize;
    // An empty tree means AFTER.TXT is not written either: the refusal ends the run.
    EXPECT_EQ(treeOf(scratch.path() / "T"), "") << "packed size " << packedSize;
  }
}

TEST(Extraction, FirstEntryContinuedFromAnotherVolumeEndsWithTwoBeforeAnything) {
  // A sub-block in front does not make the entry any less the first.
  for (bool subBlockFirst : {false, true}) {
    ScratchDir scratch;
    Bytes image = archiveStart();
    if (subBlockFirst) tvpack::appendBytes(image, subBlock());
    auto continued = emptyEntry("PART.TXT");
    // Flag 0x0001 marks the entry as continued. Neither it nor NEXT.TXT is written, and nothing is
    // shown.
    continued.blockFlags |= 0x0001;
    appendEntryHeader(image, continued);
    appendEntryHeader(image, emptyEntry("NEXT.TXT"));
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 2);
    EXPECT_EQ(treeOf(scratch.path() / "T"), "");
    EXPECT_EQ(run.progress + run.messages, "");
  }
}

// The same 0x0001 flag on an entry that is not first is ignored, and both files are written.
TEST(Extraction, ContinuedFlagOnALaterEntryIsNotLookedAt) {
  ScratchDir scratch;
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("ONE.TXT"));
  auto continued = emptyEntry("TWO.TXT");
  continued.blockFlags |= 0x0001;
  appendEntryHeader(image, continued);
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"), "ONE.TXT\nTWO.TXT\n");
}

// An archive started with flag 0x0001 whose last entry carries 0x0002 ends with 2 and shows no
// message.
TEST(Extraction, ArchiveEndingInAnEntryThatGoesOnInANextVolumeEndsWithTwo) {
  ScratchDir scratch;
  Bytes image = archiveStart(0x0001);
  appendEntryHeader(image, emptyEntry("ONE.TXT"));
  auto split = emptyEntry("SPLIT.TXT");
  split.blockFlags |= 0x0002;
  appendEntryHeader(image, split);
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 2);
  EXPECT_EQ(run.messages, "");
}

// The versions just outside the range are 12 and 21. The name appears in the progress text, but no
// file is made, the run stops before AFTER.TXT, and no message is shown. Versions 13 through 20
// are accepted.
TEST(Extraction, ForeignUnpackVersionEndsWithOneAfterShowingOnlyItsName) {
  for (uint8_t version : {12, 21}) {
    ScratchDir scratch;
    Bytes image = archiveStart();
    appendEntryHeader(image, emptyEntry("BEFORE.TXT"));
    auto foreign = emptyEntry("FOREIGN.TXT");
    foreign.versionNeeded = version;
    appendEntryHeader(image, foreign);
    appendEntryHeader(image, emptyEntry("AFTER.TXT"));
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 1) << "version " << int(version);
    EXPECT_EQ(treeOf(scratch.path() / "T"), "BEFORE.TXT\n");
    EXPECT_EQ(run.progress, "BEFORE.TXT\nFOREIGN.TXT\n");
    EXPECT_EQ(run.messages, "");
  }
  // The accepted range's ends.
  for (uint8_t version : {13, 20}) {
    ScratchDir scratch;
    Bytes image = archiveStart();
    auto entry = emptyEntry("EDGE.TXT");
    entry.versionNeeded = version;
    appendEntryHeader(image, entry);
    EXPECT_EQ(extractImage(scratch, image).result, 0) << "version " << int(version);
  }
}

// A directory with a foreign version is neither made nor shown, and the run stops with 1 before
// AFTER.TXT.
TEST(Extraction, DirectoryEntryNeedingAForeignUnpackVersionEndsWithOne) {
  for (uint8_t version : {12, 21}) {
    ScratchDir scratch;
    Bytes image = archiveStart();
    auto directory = emptyEntry("DOCS", 0x10);
    directory.versionNeeded = version;
    appendEntryHeader(image, directory);
    appendEntryHeader(image, emptyEntry("AFTER.TXT"));
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 1) << "version " << int(version);
    EXPECT_EQ(treeOf(scratch.path() / "T"), "");
    EXPECT_EQ(run.progress + run.messages, "");
  }
}

TEST(Extraction, ArchiveHeaderLongerThanThirteenBytesIsPassedOverWhole) {
  // The header's further bytes hold a whole entry header of their own, which
  // must never be taken for an entry.
  Bytes hidden;
  appendEntryHeader(hidden, emptyEntry("HIDDEN.TXT"));
  ScratchDir scratch;
  Bytes image;
  tvpack::appendMarker(image);
  tvpack::ArchiveHeaderFields header;
  header.extra = hidden;
  tvpack::appendArchiveHeader(image, header);
  // The two bytes at image offsets 12 and 13, low byte first, hold 13 plus the hidden header's
  // length. The walk must skip all of these bytes.
  ASSERT_EQ(image[12] | image[13] << 8, 13 + static_cast<int>(hidden.size()));
  appendEntryHeader(image, emptyEntry("SHOWN.TXT"));
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"), "SHOWN.TXT\n");
  EXPECT_EQ(run.progress, "SHOWN.TXT\n");
}

// The existing settings file keeps its content, but entry attribute 0x21 is applied, so the file
// ends up not writable. Its name is still shown as progress.
TEST(Extraction, ExistingSettingsFileIsKeptButGetsTheEntryTimeAndAttributes) {
  ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "T" / "TARNZIP.SET", "user settings");
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("TARNZIP.SET", 0x21));
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(tvtest::readFile(scratch.path() / "T" / "TARNZIP.SET"), "user settings");
  EXPECT_FALSE(tvtest::isWritable(scratch.path() / "T" / "TARNZIP.SET"));
  EXPECT_EQ(run.progress, "TARNZIP.SET\n");
}

// Only the top-level name in exactly this case is kept; "tarnzip.set" and "SUB\TARNZIP.SET" are
// overwritten with the entry's empty content.
TEST(Extraction, OnlyTheExactSettingsNameIsKept) {
  // Other case, or a directory part: written like any other entry.
  ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "T" / "tarnzip.set", "old");
  tvtest::writeFile(scratch.path() / "T" / "SUB" / "TARNZIP.SET", "old");
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("tarnzip.set"));
  appendEntryHeader(image, emptyEntry("SUB\\TARNZIP.SET"));
  appendEntryHeader(image, emptyEntry("TARNZIP.SET"));  // none there yet: written
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(tvtest::readFile(scratch.path() / "T" / "tarnzip.set"), "");
  EXPECT_EQ(tvtest::readFile(scratch.path() / "T" / "SUB" / "TARNZIP.SET"), "");
  EXPECT_TRUE(fs::exists(scratch.path() / "T" / "TARNZIP.SET"));
}

// A read-only file at the output name is replaced by the entry's empty content and ends up
// writable.
TEST(Extraction, ExistingReadOnlyFileIsReplaced) {
  ScratchDir scratch;
  const fs::path file = scratch.path() / "T" / "OLD.TXT";
  tvtest::writeFile(file, "old content");
  tvtest::setReadOnly(file);
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("OLD.TXT"));
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(tvtest::readFile(file), "");
  EXPECT_TRUE(tvtest::isWritable(file));
}

// The failure message shows the target, a backslash and the stored name. The run stops after it:
// BEFORE.TXT stays, AFTER.TXT is never made, and the failing name has already been shown as
// progress.
TEST(Extraction, FileThatCannotBeCreatedIsReportedWithItsFullName) {
  // A directory at the output name stays with its content; a file where a
  // directory is needed stays too.
  const struct {
    const char* name;
    const char* inTheWay;
    bool inTheWayIsDirectory;
  } cases[] = {
      {"BUSY", "BUSY/KEEP.TXT", true},
      {"PLAIN\\X.TXT", "PLAIN", false},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    tvtest::writeFile(scratch.path() / "T" / c.inTheWay, "keep");
    Bytes image = archiveStart();
    appendEntryHeader(image, emptyEntry("BEFORE.TXT"));
    appendEntryHeader(image, emptyEntry(c.name));
    appendEntryHeader(image, emptyEntry("AFTER.TXT"));
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 1) << c.name;
    EXPECT_EQ(run.messages, scratch.internal("T") + "\\" + c.name + CannotInstall);
    EXPECT_EQ(tvtest::readFile(scratch.path() / "T" / c.inTheWay), "keep");
    EXPECT_TRUE(fs::exists(scratch.path() / "T" / "BEFORE.TXT"));
    EXPECT_FALSE(fs::exists(scratch.path() / "T" / "AFTER.TXT"));
    EXPECT_EQ(run.progress, std::string("BEFORE.TXT\n") + c.name + "\n");
  }
}

// Each name must fail with 1 and leave the scratch directory holding only ARCHIVE.EXE, T and
// VICTIM.TXT. The entries carry attribute 0x01, so if VICTIM.TXT were touched by mistake it would
// turn read-only.
TEST(Extraction, UnsafeNamesAreRefusedAndNothingAppearsOutsideTheTarget) {
  const char* names[] = {
      "..\\ESCAPE.TXT",
      "A\\..\\..\\ESCAPE.TXT",
      "\\ROOTED.TXT",
      "C:\\DRIVE.TXT",
      "C:DRIVE.TXT",
      "A\\\\B.TXT",
      "..",
      "../VICTIM.TXT",
      // Devices (under Wine COM1 reached a serial port) and names that Windows
      // would store under another name.
      "NUL",
      "AUX",
      "COM1",
      "nul.txt",
      "SUB\\NUL",
      "AUX ",
      "NUL.",
      "CONIN$",
      "lpt9.x",
      "CON.d",
      "con .txt",
      "VICTIM.TXT.",
  };
  for (const char* name : names) {
    ScratchDir scratch;
    // A file beside the target that a refused entry must leave as it is: not
    // replaced, and not given the entry's read-only attribute.
    tvtest::writeFile(scratch.path() / "VICTIM.TXT", "mine");
    Bytes image = archiveStart();
    appendEntryHeader(image, emptyEntry(name, 0x01));
    const auto run = extractImage(scratch, image);
    EXPECT_EQ(run.result, 1) << name;
    // The message shows forward slashes as backslashes, for example "../VICTIM.TXT" as
    // "..\VICTIM.TXT".
    std::string shown = name;
    for (char& ch : shown) {
      if (ch == '/') ch = '\\';
    }
    EXPECT_EQ(run.messages, scratch.internal("T") + "\\" + shown + CannotInstall);
    EXPECT_EQ(treeOf(scratch.path()), "ARCHIVE.EXE\nT/\nVICTIM.TXT\n") << name;
    EXPECT_EQ(tvtest::readFile(scratch.path() / "VICTIM.TXT"), "mine");
    EXPECT_TRUE(tvtest::isWritable(scratch.path() / "VICTIM.TXT")) << name;
  }
}

// These names differ from device names by a longer stem, a number outside the range, or extra
// dots, and are all written with no message.
TEST(Extraction, NamesThatOnlyResembleDevicesAreInstalled) {
  ScratchDir scratch;
  Bytes image = archiveStart();
  for (const char* name : {"NULL", "COM10", "COM0", "a.b.c", "AUXILIARY", ".hidden"}) {
    appendEntryHeader(image, emptyEntry(name));
  }
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(treeOf(scratch.path() / "T"), ".hidden\nAUXILIARY\nCOM0\nCOM10\nNULL\na.b.c\n");
  EXPECT_EQ(run.messages, "");
}

// `fits` makes the joined path exactly 259 characters, and `tooLong` makes it 260. With a
// 20-character target, they hold 239 and 240 characters. The first is still written because it
// comes before the refusal.
TEST(Extraction, OutputNameLongerThan259CharactersIsRefused) {
  ScratchDir scratch;
  const std::string target = scratch.internal("T") + "\\";
  // One name that just fits and one a character too long.
  const std::string fits(259 - target.size(), 'F');
  const std::string tooLong(260 - target.size(), 'L');
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry(fits));
  appendEntryHeader(image, emptyEntry(tooLong));
  const auto run = extractImage(scratch, image);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.messages, target + tooLong + CannotInstall);
  EXPECT_EQ(treeOf(scratch.path() / "T"), fits + "\n");
}

TEST(Extraction, TargetOf259TypedCharactersNamesEveryFileItCannotInstall) {
  // 259 characters typed, 260 with the backslash the run joins: no file
  // fits, and each message still shows the target and the stored name.
  ScratchDir scratch;
  // The padding brings the target to 259 characters: the length of T, one backslash, and 259 minus
  // that length minus 1 letters D.
  const std::string target =
      scratch.internal("T") + "\\" + std::string(259 - scratch.internal("T").size() - 1, 'D');
  ASSERT_EQ(target.size(), 259u);
  Bytes image = archiveStart();
  appendEntryHeader(image, emptyEntry("README.TXT"));
  const auto run = extractImage(scratch, image, target);
  EXPECT_EQ(run.result, 1);
  // The target that was typed is reported back unchanged, even though no file could be written
  // below it.
  EXPECT_EQ(run.targetAfter, target);
  EXPECT_EQ(run.messages, target + "\\README.TXT" + CannotInstall);
}

}  // namespace
