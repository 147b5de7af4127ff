// Signed setups: the certificate table's offset read from the PE headers, and
// the archive that ends where the table starts, exactly as if the file ended
// there, so that no byte of the table (which the signature does not cover)
// is read as a block or as packed data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_fixtures.h"
#include "archive/archive_search.h"
#include "archive/block_walk.h"
#include "archive/certificate_table.h"
#include "archive/entry_cursor.h"
#include "archive/program_image.h"
#include "platform/stream_ops.h"

namespace {

using fixtures::ProgramHeaders;
using tvpack::Bytes;

// ---- the certificate table's offset ----

void put32(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct LookupCase {
  const char* what;
  std::function<void(ProgramHeaders&)> headers;  // changes to headers that name a table
  std::function<void(Bytes&)> bytes;             // changes to the bytes written; may be empty
  int32_t expected;
};

TEST(CertificateTable, OffsetComesFromWholeHeadersThatNameATable) {
  constexpr uint32_t Table = 0x12340;
  const auto same = [](ProgramHeaders&) {};
  const LookupCase cases[] = {
      {"PE32+", same, {}, Table},
      {"PE32", [](ProgramHeaders& h) { h.pe32Plus = false; }, {}, Table},
      {"PE signature further on", [](ProgramHeaders& h) { h.peOffset = 0x200; }, {}, Table},
      {"table of no bytes", [](ProgramHeaders& h) { h.certificateSize = 0; }, {}, 0},
      {"table beyond 2^31 - 1",
       [](ProgramHeaders& h) { h.certificateOffset = 0x80000000u; },
       {},
       0},
      {"no MS-DOS signature", same, [](Bytes& b) { b[1] = 'X'; }, 0},
      {"PE pointer beyond the bytes", same, [](Bytes& b) { put32(b, 0x3C, 0xFFFFFFF0u); }, 0},
      {"PE pointer leaving no room for the headers", same,
       [](Bytes& b) {
         put32(b, 0x3C, static_cast<uint32_t>(b.size() - 4));
         b[b.size() - 4] = 'P';
         b[b.size() - 3] = 'E';
       },
       0},
      {"no PE signature", same, [](Bytes& b) { b[0x81] = 'X'; }, 0},
      {"unknown optional header", [](ProgramHeaders& h) { h.magic = 0x107; }, {}, 0},
      {"four data directories", [](ProgramHeaders& h) { h.directoryCount = 4; }, {}, 0},
      {"optional header too short for the security directory",
       [](ProgramHeaders& h) { h.optionalSize = 112 + 4 * 8; },
       {},
       0},
      {"optional header longer than the bytes",
       [](ProgramHeaders& h) { h.optionalSize = 0xFFFF; },
       {},
       0},
      {"headers cut short", same, [](Bytes& b) { b.resize(0x80 + 24 + 100); }, 0},
  };
  for (const LookupCase& c : cases) {
    ProgramHeaders headers;
    headers.certificateOffset = Table;
    headers.certificateSize = 0x600;
    c.headers(headers);
    Bytes bytes = fixtures::programHeaders(headers);
    if (c.bytes) c.bytes(bytes);
    EXPECT_EQ(certificateTableOffset(bytes.data(), static_cast<int32_t>(bytes.size())), c.expected)
        << c.what;
  }
}

// ---- the archive's end ----

// Two entries of 10 packed bytes each.
Bytes archiveOfTwo() {
  Bytes archive = fixtures::carriedArchiveStart();
  tvpack::EntryHeaderFields second = fixtures::carriedFirstEntry();
  second.name = "SECOND.TXT";
  second.compressedSize = 10;
  tvpack::appendEntryHeader(archive, second);
  tvpack::appendBytes(archive, fixtures::packedFiller(10));
  return archive;
}

// A certificate table whose bytes read as an entry header to a walk that
// takes them for archive: the kind of block someone could put into the table
// of a signed setup without breaking its signature.
Bytes plantedTable() {
  tvpack::EntryHeaderFields planted = fixtures::carriedFirstEntry();
  planted.name = "PLANTED.TXT";
  planted.compressedSize = 10;
  Bytes table;
  tvpack::appendEntryHeader(table, planted);
  tvpack::appendBytes(table, fixtures::packedFiller(10));
  return table;
}

// The same program without a signature: headers naming no table, the archive
// at the same offset, the table's bytes still after it.
Bytes unsignedProgram(const Bytes& archive, const Bytes& trailer) {
  ProgramHeaders headers;
  headers.imageSize = fixtures::signedArchiveOffset(archive);
  Bytes image = fixtures::programHeaders(headers);
  tvpack::appendBytes(image, archive);
  tvpack::appendBytes(image, trailer);
  return image;
}

// What the walk shows of one entry, and the packed bytes the unpacker gets.
struct WalkedEntry {
  int32_t count;
  std::string name;
  uint32_t compressedSize, dosDateTime;
  Bytes packed;
  bool operator==(const WalkedEntry&) const = default;
};

std::vector<WalkedEntry> walkEntries(const Bytes& image) {
  ArchiveFile file(image);
  ArchiveReader* context = file.context();
  std::vector<WalkedEntry> entries;
  if (openArchive(context) == KindNotFound) return entries;
  skipArchiveHeaderRest(context);
  for (int32_t count; (count = walkToNextEntry(context)) != 0;) {
    const EntryHeader& header = context->entryHeader;
    WalkedEntry entry{count, context->fileName, header.compressedSize, header.dosDateTime, {}};
    file.seek(context->nextBlockPosition - static_cast<int32_t>(header.compressedSize));
    // The unpacker gets the packed bytes up to where the archive ends.
    const int32_t packedSize =
        bytesBeforeWalkEnd(context, static_cast<int32_t>(header.compressedSize));
    entry.packed.resize(static_cast<size_t>(packedSize > 0 ? packedSize : 0));
    entry.packed.resize(
        static_cast<size_t>(readBytes(context->archiveStream, entry.packed.data(), packedSize)));
    entries.push_back(entry);
    file.seek(context->nextBlockPosition);
  }
  return entries;
}

std::vector<std::string> namesOf(const std::vector<WalkedEntry>& entries) {
  std::vector<std::string> names;
  for (const WalkedEntry& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(SignedArchive, EntryPlantedInTheCertificateTableIsNotWalked) {
  const Bytes archive = archiveOfTwo();
  const std::vector<std::string> carried = {"FILE_ID.DIZ", "SECOND.TXT"};
  for (bool pe32Plus : {true, false}) {
    SCOPED_TRACE(pe32Plus ? "PE32+" : "PE32");
    const Bytes image = fixtures::signedProgram(archive, plantedTable(), pe32Plus);
    ArchiveFile file(image);
    ASSERT_EQ(openArchive(file.context()), KindSelfExtracting);
    EXPECT_EQ(file.context()->walkEnd,
              static_cast<int32_t>(fixtures::signedArchiveOffset(archive) + archive.size()));
    EXPECT_EQ(namesOf(walkEntries(image)), carried);
  }
  // Without a signature the same bytes are walked into: the planted entry shows.
  const std::vector<std::string> withPlanted = {"FILE_ID.DIZ", "SECOND.TXT", "PLANTED.TXT"};
  EXPECT_EQ(namesOf(walkEntries(unsignedProgram(archive, plantedTable()))), withPlanted);
}

TEST(SignedArchive, ArchiveEndsAtTheTableAsAtTheEndOfTheFile) {
  // The archive cut at various points of its second entry, followed by the
  // planted table in a signed program, or by nothing in an unsigned one: both
  // walk the same entries with the same fields and packed bytes.
  const Bytes whole = archiveOfTwo();
  const size_t second = fixtures::carriedArchiveStart().size();
  const struct {
    const char* what;
    size_t end;
  } cuts[] = {
      {"table where the second entry would start", second},
      {"common header cut after 3 bytes", second + 3},
      {"fixed part cut after 20 bytes", second + 20},
      {"name cut after 4 bytes", second + 32 + 4},
      {"packed data cut after 6 bytes", second + 42 + 6},
      {"whole archive", whole.size()},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.what);
    const Bytes archive(whole.begin(), whole.begin() + cut.end);
    const auto signedWalk = walkEntries(fixtures::signedProgram(archive, plantedTable()));
    EXPECT_EQ(signedWalk, walkEntries(unsignedProgram(archive, {})));
    EXPECT_GE(signedWalk.size(), 1u);
  }
}

TEST(SignedArchive, TableThatDoesNotFollowTheMarkerLeavesTheArchiveWhole) {
  // A security directory pointing into the program's own headers: not a
  // signature after the archive, so the archive runs to the end of the file.
  const Bytes archive = archiveOfTwo();
  ProgramHeaders headers;
  headers.imageSize = fixtures::signedArchiveOffset(archive);
  headers.certificateOffset = 0x100;
  headers.certificateSize = 0x10;
  Bytes image = fixtures::programHeaders(headers);
  tvpack::appendBytes(image, archive);
  ArchiveFile file(image);
  ASSERT_EQ(openArchive(file.context()), KindSelfExtracting);
  EXPECT_EQ(file.context()->walkEnd, 0);
  const std::vector<std::string> carried = {"FILE_ID.DIZ", "SECOND.TXT"};
  EXPECT_EQ(namesOf(walkEntries(image)), carried);
}

}  // namespace
