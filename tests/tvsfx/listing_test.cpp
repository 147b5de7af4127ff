// What `tvsfx list` prints for an archive behind a setup image that holds a
// sub-block, a Unix directory, header bytes after a name and a name with
// quotes, a backslash, a control byte and a byte outside ASCII.
#include "listing.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/archive_file.h"
#include "archive/archive_fixtures.h"
#include "opened_archive.h"
#include "pack/archive_builder.h"

namespace {

// The image is written to a file by ArchiveFile and opened by path, as the command does. EXPECT
// lets the test go on to compare output after a failed open.
Listing listingOf(const tvpack::Bytes& image) {
  ArchiveFile file(image);
  OpenedArchive archive;
  std::string error;
  EXPECT_TRUE(archive.open(file.path().c_str(), error)) << error;
  return readListing(archive.reader());
}

// The setup image is leading data followed by the mixed archive, so its marker sits at the offset
// reported as markerOffset, 51200.
tvpack::Bytes mixedSetup() {
  return fixtures::concat(fixtures::leadingData(fixtures::CarriedMarkerOffset),
                          fixtures::mixedArchive());
}

TEST(Listing, JsonHoldsEveryFieldWithNamesEscaped) {
  // Positions: the first entry right after the archive header (51,200 + 20),
  // the second after its 43 + 421 bytes, the sub-block (35 + 50 bytes) passed
  // over, the directory after the second entry's 47 + 300 bytes. Each entry
  // also gives its name in UTF-8 (read in 1252), its stored bytes, its time in
  // ISO 8601 and its checksum as 8 hex digits.
  const std::string expected =
      "{\"kind\": \"self-extracting\", \"variant\": \"new\", \"markerOffset\": 51200, "
      "\"archiveFlags\": 40, \"entries\": [\n"
      "  {\"name\": \"FILE_ID.DIZ\", \"packedSize\": 421, \"unpackedSize\": 645, \"hostSystem\": "
      "2, "
      "\"dataChecksum\": 3092451208, \"dosDateTime\": 628142178, \"versionNeeded\": 20, "
      "\"packingMethod\": 53, \"attributes\": 32, \"blockFlags\": 32832, \"blockPosition\": "
      "51220, \"nameUtf8\": \"FILE_ID.DIZ\", \"nameBytes\": \"46494c455f49442e44495a\", "
      "\"time\": \"1998-11-16T22:03:04\", \"checksum\": \"B8530F88\"},\n"
      "  {\"name\": \"DOCS\\\\README.TXT\", \"packedSize\": 300, \"unpackedSize\": 1000, "
      "\"hostSystem\": 2, \"dataChecksum\": 16909060, \"dosDateTime\": 709042339, "
      "\"versionNeeded\": 20, \"packingMethod\": 53, \"attributes\": 33, \"blockFlags\": 32848, "
      "\"blockPosition\": 51684, \"nameUtf8\": \"DOCS\\\\README.TXT\", "
      "\"nameBytes\": \"444f43535c524541444d452e545854\", \"time\": \"2001-02-03T04:05:06\", "
      "\"checksum\": \"01020304\"},\n"
      "  {\"name\": \"bin\", \"packedSize\": 0, \"unpackedSize\": 0, \"hostSystem\": 3, "
      "\"dataChecksum\": 0, \"dosDateTime\": 709042339, \"versionNeeded\": 20, "
      "\"packingMethod\": 53, \"attributes\": 16, \"blockFlags\": 33008, \"blockPosition\": "
      "52116, \"nameUtf8\": \"bin\", \"nameBytes\": \"62696e\", \"time\": "
      "\"2001-02-03T04:05:06\", \"checksum\": \"00000000\"},\n"
      "  {\"name\": \"bin\\\\caf\\u00e9\\u0001\\\"q\\\\.exe\", \"packedSize\": 4000, "
      "\"unpackedSize\": 4096, \"hostSystem\": 0, \"dataChecksum\": 4294967295, "
      "\"dosDateTime\": 4288659325, \"versionNeeded\": 20, \"packingMethod\": 53, "
      "\"attributes\": 39, \"blockFlags\": 32848, \"blockPosition\": 52151, "
      "\"nameUtf8\": \"bin\\\\caf\u00e9\\u0001\\\"q\\\\.exe\", "
      "\"nameBytes\": \"62696e5c636166e90122715c2e657865\", \"time\": \"2107-12-31T23:59:58\", "
      "\"checksum\": \"FFFFFFFF\"}\n"
      "]}\n";
  EXPECT_EQ(formatListingJson(listingOf(mixedSetup())), expected);
}

TEST(Listing, TextShowsAHeaderOneAlignedRowPerEntryAndTheTotals) {
  // The stored "caf\xE9" is read in 1252: "café" in UTF-8 on POSIX, the byte
  // as it stands on Windows; one column either way.
#ifdef _WIN32
  const std::string cafe = "caf\xE9";
#else
  const std::string cafe = "caf\u00e9";
#endif
  // Names are padded to 20 columns and sizes right-aligned in 8. The ratio is rounded: 4000/4096
  // gives 98%, and the 4721/5741 total gives 82%. It is "-" for zero unpacked bytes. The 0x01 byte
  // shows as '?', and attributes 39 = 1+2+4+32 give RHS..A.
  const std::string expected =
      "self-extracting archive, new variant, marker at offset 51200\n"
      "Name                Unpacked      Packed  Ratio  Modified             Attr    CRC-32    "
      "Kind\n"
      "FILE_ID.DIZ              645         421    65%  1998-11-16 22:03:04  .....A  B8530F88  -\n"
      "DOCS\\README.TXT         1000         300    30%  2001-02-03 04:05:06  R....A  01020304  "
      "solid\n"
      "bin                        0           0      -  2001-02-03 04:05:06  ....D.  00000000  "
      "solid,dir\n"
      "bin\\" +
      cafe +
      "?\"q\\.exe        4096        4000    98%  2107-12-31 23:59:58  RHS..A  "
      "FFFFFFFF  solid\n"
      "4 entries               5741        4721    82%\n";
  EXPECT_EQ(formatListingText(listingOf(mixedSetup())), expected);
}

// The search for the last newline starts before the final '\n', so the substring is the totals
// line alone. One entry reads "1 entry", not "1 entries".
TEST(Listing, TotalsLineCountsEntriesInTheirNumber) {
  std::vector<tvpack::ArchiveEntry> one(1);
  one[0].name = "ONE.TXT";
  one[0].data = tvpack::Bytes(100, 'x');
  const std::string single = formatListingText(listingOf(tvpack::buildArchive(one)));
  EXPECT_EQ(single.substr(single.rfind("\n", single.size() - 2) + 1, 8), "1 entry ") << single;
  tvpack::Bytes empty;
  // A marker and an archive header with nothing after them make an archive of zero entries, whose
  // ratio is "-".
  tvpack::appendMarker(empty);
  tvpack::appendArchiveHeader(empty, tvpack::ArchiveHeaderFields{});
  const std::string none = formatListingText(listingOf(empty));
  EXPECT_EQ(none.substr(none.rfind("\n", none.size() - 2) + 1),
            "0 entries           0           0      -\n")
      << none;
}

// Only the first line is compared; with 0x0029 passed, the same start is named a volume archive.
TEST(Listing, HeaderNamesEachKindAndVariant) {
  const std::pair<tvpack::Bytes, std::string> cases[] = {
      {fixtures::carriedArchiveStart(), "plain archive, new variant, marker at offset 0\n"},
      {fixtures::carriedArchiveStart(0x0029), "volume archive, new variant, marker at offset 0\n"},
      {fixtures::oldVariantArchive(),
       "self-extracting archive, old variant, marker at offset 4096\n"},
  };
  for (const auto& [image, header] : cases) {
    const std::string text = formatListingText(listingOf(image));
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), header);
  }
}

TEST(Listing, OpenFailsWithOneLineForAMissingFileOrNoArchive) {
  ArchiveFile noArchive(fixtures::leadingData(4000));
  OpenedArchive archive;
  std::string error;
  EXPECT_FALSE(archive.open(noArchive.path().c_str(), error));
  EXPECT_EQ(error, "no archive in " + noArchive.path());

  // No file exists at this path, since ".missing" is appended to the path of a file that does.
  const std::string missing = noArchive.path() + ".missing";
  OpenedArchive other;
  EXPECT_FALSE(other.open(missing.c_str(), error));
  // The system's reason follows the path.
  const std::string opening = "cannot open " + missing + ": ";
  // Only the prefix is compared, because the wording of the system's reason differs from system to
  // system.
  EXPECT_EQ(error.substr(0, opening.size()), opening);
  EXPECT_GT(error.size(), opening.size());
}

}  // namespace

namespace {

// What list writes while it walks, for both renderings.
TEST(Listing, WrittenWhileWalkingIsTheWholeListingsRendering) {
  ArchiveFile file(mixedSetup());
  OpenedArchive archive;
  std::string error;
  ASSERT_TRUE(archive.open(file.path().c_str(), error)) << error;
  // The whole listing is read first; each writer then gets its own rewound reader, so every walk
  // starts at the first entry again.
  const Listing listing = readListing(archive.rewound());
  const struct {
    void (*write)(ArchiveReader&, FILE*);
    std::string expected;
  } cases[] = {{writeListingText, formatListingText(listing)},
               {writeListingJson, formatListingJson(listing)}};
  for (const auto& c : cases) {
    std::FILE* out = std::tmpfile();
    // After writing, ftell gives the byte count, which sizes the buffer before rewind reads the
    // output back.
    c.write(archive.rewound(), out);
    std::string written(static_cast<size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), out), written.size());
    std::fclose(out);
    EXPECT_EQ(written, c.expected);
  }
}

}  // namespace
