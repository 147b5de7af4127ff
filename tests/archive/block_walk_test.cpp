// The block walk: where it stops, what it leaves in the context and the
// stream, every way it ends, and the name and attribute rules of an entry.
#include "archive/block_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_fixtures.h"
#include "archive/archive_search.h"
#include "archive/entry_cursor.h"

namespace {

using tvpack::Bytes;

// The walk the extraction driver makes: the wanted type 0x74 with the sub-block option set, so a
// 0x77 block stops it as well as an entry.
constexpr uint32_t DriverWalk = StopAtSubBlock | 0x74;
// The carried archive's start: its first entry at 20, the next block at 484.
constexpr int32_t FirstEntry = 20;
// The first entry's 43 header bytes and 421 packed bytes follow it at 20: 20 + 43 + 421 = 484.
constexpr int32_t SecondBlock = 484;

// A 7-byte marker and the 13-byte archive header, so the first block appended lands at FirstEntry
// (20).
Bytes archiveHeaderOnly() {
  Bytes out;
  tvpack::appendMarker(out);
  tvpack::appendArchiveHeader(out, fixtures::carriedArchiveHeader());
  return out;
}

// Starts from the carried first entry so that every other header field stays valid; only the name
// and the packed size change.
tvpack::EntryHeaderFields entryNamed(const std::string& name, uint32_t packedSize = 10) {
  tvpack::EntryHeaderFields entry = fixtures::carriedFirstEntry();
  entry.name = name;
  entry.compressedSize = packedSize;
  return entry;
}

// The packed bytes are filler of exactly compressedSize bytes, so the entry's nextBlockPosition
// lands on whatever is appended next.
void appendEntry(Bytes& out, const tvpack::EntryHeaderFields& entry) {
  tvpack::appendEntryHeader(out, entry);
  tvpack::appendBytes(out, fixtures::packedFiller(entry.compressedSize));
}

// A sub-block of 35 header bytes and 50 data bytes.
void appendSubBlock(Bytes& out) {
  // 7 common header bytes, 4 for the added size that flag bit 15 announces, and the 24-byte body
  // make the 35; the added size of 50 covers the filler appended after it.
  tvpack::BlockFields block;
  block.blockType = 0x77;
  block.blockFlags = 0x8000;
  block.addedSize = 50;
  block.body = Bytes(24, 0x33);
  tvpack::appendBlock(out, block);
  tvpack::appendBytes(out, fixtures::packedFiller(50));
}

// Opens the image and places the stream on the first block after the archive header.
void openAtFirstBlock(ArchiveFile& file) {
  ASSERT_NE(openArchive(file.context()), KindNotFound);
  skipArchiveHeaderRest(file.context());
}

// Walks over the first entry, as the driver does, to the block after it.
void passFirstEntry(ArchiveFile& file) {
  openAtFirstBlock(file);
  // 43 is the 32-byte fixed part plus the 11 bytes of FILE_ID.DIZ; the seek to nextBlockPosition
  // (484) is the driver's step, not the walk's.
  ASSERT_EQ(walkToBlock(file.context(), DriverWalk), 43);
  file.seek(file.context()->nextBlockPosition);
}

TEST(BlockWalk, StopsAtASubBlockOnlyWithTheOption) {
  Bytes image = fixtures::carriedArchiveStart();
  appendSubBlock(image);
  // 484 + 35 + 50 = 569: the sub-block's header and its added data.
  const int32_t afterSubBlock = SecondBlock + 35 + 50;
  appendEntry(image, entryNamed("NEXT.TXT"));

  {
    SCOPED_TRACE("with the option");
    ArchiveFile file(image);
    passFirstEntry(file);
    ArchiveReader* context = file.context();
    // A sub-block stop counts only the 32 fixed bytes, and the stream is put back at the block's
    // start.
    EXPECT_EQ(walkToBlock(context, DriverWalk), 32);
    EXPECT_EQ(context->stopBlockType, 0x77);
    EXPECT_EQ(context->blockPosition, SecondBlock);
    EXPECT_EQ(context->nextBlockPosition, afterSubBlock);
    EXPECT_EQ(file.position(), SecondBlock);
    // The previous entry's fields are back.
    EXPECT_EQ(context->entryHeader.blockType, 0x74);
    EXPECT_EQ(context->entryHeader.compressedSize, 421u);
    EXPECT_EQ(context->entryHeader.headerLength, 43);
    EXPECT_STREQ(context->fileName, "FILE_ID.DIZ");

    // From the sub-block's nextBlockPosition the next walk reaches the entry: 32 + 8 for NEXT.TXT.
    file.seek(context->nextBlockPosition);
    EXPECT_EQ(walkToBlock(context, DriverWalk), 32 + 8);
    EXPECT_STREQ(context->fileName, "NEXT.TXT");
    EXPECT_EQ(context->blockPosition, afterSubBlock);
  }
  {
    SCOPED_TRACE("without the option");
    ArchiveFile file(image);
    passFirstEntry(file);
    ArchiveReader* context = file.context();
    // Without the option the same walk passes over the sub-block by its header and added sizes and
    // stops at the entry at 569.
    EXPECT_EQ(walkToBlock(context, 0x74), 32 + 8);
    EXPECT_EQ(context->stopBlockType, 0x74);
    EXPECT_STREQ(context->fileName, "NEXT.TXT");
    EXPECT_EQ(context->blockPosition, afterSubBlock);
  }
}

TEST(BlockWalk, StopCountIsWhatTheFileHoldsOfAShortLastBlock) {
  Bytes image = fixtures::carriedArchiveStart();
  tvpack::BlockFields block;
  block.blockType = 0x77;
  // Flag bit 15 is clear, so no added size follows; the block is 7 common bytes plus this body.
  block.body = {1, 2, 3, 4};  // 11 header bytes, then the end of the file
  tvpack::appendBlock(image, block);
  ArchiveFile file(image);
  passFirstEntry(file);
  // The count is what the file still holds of the 32-byte fixed part, 11 here, and
  // nextBlockPosition is 484 + 11 since nothing is added.
  EXPECT_EQ(walkToBlock(file.context(), DriverWalk), 11);
  EXPECT_EQ(file.context()->stopBlockType, 0x77);
  EXPECT_EQ(file.context()->nextBlockPosition, SecondBlock + 11);
  EXPECT_EQ(file.position(), SecondBlock);
}

TEST(BlockWalk, WantedZeroStopsAtAnyBlockAndLeavesItUnread) {
  Bytes image = fixtures::carriedArchiveStart();
  appendSubBlock(image);
  ArchiveFile file(image);
  openAtFirstBlock(file);
  ArchiveReader* context = file.context();

  // At an entry header: the fixed part is read, the name is not.
  EXPECT_EQ(walkToBlock(context, 0), 32);
  EXPECT_EQ(context->stopBlockType, 0x74);
  // The entry's 43 header bytes and 421 packed bytes still give the next position, though its name
  // is left unread.
  EXPECT_EQ(context->nextBlockPosition, SecondBlock);
  EXPECT_EQ(context->entryHeader.blockType, 0);  // the zero-filled fields are back
  EXPECT_EQ(context->entryHeader.compressedSize, 0u);
  EXPECT_STREQ(context->fileName, "");
  // The stream is put back at the entry's start, FirstEntry, not left after the fixed part.
  EXPECT_EQ(file.position(), FirstEntry);

  // At a sub-block, without the option.
  file.seek(SecondBlock);
  // Wanted 0 stops at the sub-block as well, with the option not set.
  EXPECT_EQ(walkToBlock(context, 0), 32);
  EXPECT_EQ(context->stopBlockType, 0x77);
  EXPECT_EQ(file.position(), SecondBlock);
}

TEST(BlockWalk, WantedEntryPassesOverEveryOtherBlock) {
  Bytes image = fixtures::carriedArchiveStart();
  tvpack::BlockFields unknown;
  unknown.blockType = 0x7A;
  unknown.blockFlags = 0x8000;
  unknown.addedSize = 7;
  tvpack::appendBlock(image, unknown);
  tvpack::appendBytes(image, fixtures::packedFiller(7));
  appendSubBlock(image);
  tvpack::BlockFields authenticity;
  authenticity.blockType = 0x76;
  authenticity.blockFlags = 0x4000;
  // Flag bit 15 is clear, so these bytes are never taken as an added size; only the header length
  // of 94 moves the walk.
  authenticity.body = Bytes(94 - 7, 0xFF);  // would read as a huge added size
  tvpack::appendBlock(image, authenticity);
  const int32_t entryAt = static_cast<int32_t>(image.size());
  appendEntry(image, entryNamed("LAST.BIN"));

  ArchiveFile file(image);
  passFirstEntry(file);
  EXPECT_EQ(walkToBlock(file.context(), 0x74), 32 + 8);
  EXPECT_EQ(file.context()->blockPosition, entryAt);
  // 484 + 11 + 7 (unknown block) + 35 + 50 (sub-block) + 94 (authenticity block) = 681.
  EXPECT_EQ(entryAt, SecondBlock + 11 + 7 + 35 + 50 + 94);
  EXPECT_STREQ(file.context()->fileName, "LAST.BIN");
}

struct EndCase {
  const char* what;
  Bytes block;       // what follows the first entry
  bool fieldsKept;   // the previous entry's fields are back after the end
  int32_t position;  // where the stream then stands
};

// A fixed header length of 35 lets the cases below set the next position exactly through the
// packed size.
tvpack::EntryHeaderFields entryAfterFirst(uint32_t packedSize) {
  tvpack::EntryHeaderFields entry = entryNamed("BAD", packedSize);
  entry.headerLength = 35;
  return entry;
}

Bytes prefixOf(const Bytes& bytes, size_t count) {
  return Bytes(bytes.begin(), bytes.begin() + count);
}

Bytes blockOf(const tvpack::EntryHeaderFields& entry) {
  Bytes out;
  tvpack::appendEntryHeader(out, entry);
  return out;
}

TEST(BlockWalk, EndsWithZeroOnEveryBlockItCannotWalkPast) {
  tvpack::EntryHeaderFields length5 = entryNamed("BAD");
  length5.headerLength = 5;
  tvpack::EntryHeaderFields length0 = entryNamed("BAD");
  length0.headerLength = 0;
  // The cases: nothing after the first entry, 6 of the 7 common header bytes, header lengths 5 and
  // 0, and next positions that wrap below 0, equal 484 (484 + 35 - 35) or fall before it.
  const EndCase cases[] = {
      {"end of the file", {}, true, SecondBlock},
      {"common header cut off after 6 bytes", prefixOf(blockOf(entryNamed("X")), 6), true,
       SecondBlock},
      {"header length 5", blockOf(length5), false, SecondBlock + 32},
      {"header length 0", blockOf(length0), false, SecondBlock + 32},
      // 484 + 35 + 0x7FFFFFFF passes 2^31 - 1 and wraps below 0.
      {"added size wraps the position", blockOf(entryAfterFirst(0x7FFFFFFF)), false,
       SecondBlock + 32},
      // An added size of -35 brings the walk back to the block itself.
      {"next position equals the block's", blockOf(entryAfterFirst(0xFFFFFFDD)), false,
       SecondBlock + 32},
      {"next position before the block's", blockOf(entryAfterFirst(0xFFFFFF00)), false,
       SecondBlock + 32},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own file, so nothing carries over between them.
    ArchiveFile file(fixtures::concat(fixtures::carriedArchiveStart(), c.block));
    passFirstEntry(file);
    ArchiveReader* context = file.context();
    EXPECT_EQ(walkToBlock(context, DriverWalk), 0);
    EXPECT_EQ(context->blockPosition, SecondBlock);
    // When the header could not be read the stream stays at 484; when it was read the 32 fixed
    // bytes stay consumed.
    EXPECT_EQ(file.position(), c.position);
    if (c.fieldsKept) {
      EXPECT_EQ(context->entryHeader.compressedSize, 421u);
    } else {
      // The walk stopped on the bad header itself: its fields as decoded, the
      // stop type as the last stop left it.
      EXPECT_EQ(context->entryHeader.nameLength, 3);
      EXPECT_EQ(context->stopBlockType, 0x74);
    }
    // The name is never read from a bad header, so the first entry's name remains in every case.
    EXPECT_STREQ(context->fileName, "FILE_ID.DIZ");
  }
}

TEST(BlockWalk, JumpBeyondTheEndOfTheFileEndsAtTheNextRead) {
  Bytes image = fixtures::carriedArchiveStart();
  tvpack::BlockFields farJump;
  farJump.blockType = 0x7A;
  farJump.blockFlags = 0x8000;
  farJump.addedSize = 0x7FFF0000;
  tvpack::appendBlock(image, farJump);
  ArchiveFile file(image);
  passFirstEntry(file);
  // 484 + 11 + 0x7FFF0000 stays below 2^31, so the walk does jump there and ends only when the
  // read past the end of the file fails.
  EXPECT_EQ(walkToBlock(file.context(), DriverWalk), 0);
  EXPECT_EQ(file.context()->blockPosition, SecondBlock + 11 + 0x7FFF0000);
}

TEST(BlockWalk, AddedSizeCountsOnlyWithFlagBit15) {
  Bytes image = archiveHeaderOnly();
  tvpack::EntryHeaderFields entry = entryNamed("NOSIZE", 1000);
  // 0x0040 lacks bit 15, so the 1000 is decoded as the packed size but not added to the next
  // position.
  entry.blockFlags = 0x0040;
  tvpack::appendEntryHeader(image, entry);
  appendEntry(image, entryNamed("AFTER"));
  ArchiveFile file(image);
  openAtFirstBlock(file);
  ArchiveReader* context = file.context();
  ASSERT_EQ(walkToBlock(context, DriverWalk), 32 + 6);
  EXPECT_EQ(context->entryHeader.compressedSize, 1000u);
  // 20 + 32 + 6 (NOSIZE): the next block follows the header directly, and AFTER was appended there
  // with no filler between.
  EXPECT_EQ(context->nextBlockPosition, FirstEntry + 38);
  file.seek(context->nextBlockPosition);
  ASSERT_EQ(walkToBlock(context, DriverWalk), 32 + 5);
  EXPECT_STREQ(context->fileName, "AFTER");
}

TEST(BlockWalk, LongNameKeepsItsFirst259BytesAndTheStoredHeaderLength) {
  std::string longName;
  for (int i = 0; i < 300; ++i) longName += static_cast<char>('a' + i % 26);
  Bytes image = archiveHeaderOnly();
  appendEntry(image, entryNamed(longName, 77));
  appendEntry(image, entryNamed("AFTER"));
  ArchiveFile file(image);
  openAtFirstBlock(file);
  ArchiveReader* context = file.context();

  // At most 259 name bytes are kept, so the count is 32 + 259 and nameLength is cut to match.
  ASSERT_EQ(walkToBlock(context, DriverWalk), 32 + 259);
  EXPECT_EQ(context->entryHeader.nameLength, 259);
  // The header length stays 32 + 300 = 332, so the next position 20 + 332 + 77 = 429 still skips
  // the 41 name bytes not kept.
  EXPECT_EQ(context->entryHeader.headerLength, 332);
  EXPECT_EQ(std::string(context->fileName), longName.substr(0, 259));
  EXPECT_EQ(context->nextBlockPosition, FirstEntry + 332 + 77);
  file.seek(context->nextBlockPosition);
  ASSERT_EQ(walkToBlock(context, DriverWalk), 32 + 5);
  EXPECT_STREQ(context->fileName, "AFTER");
}

TEST(BlockWalk, PackedDataFollowsHeaderBytesAfterTheName) {
  Bytes image = archiveHeaderOnly();
  tvpack::EntryHeaderFields entry = entryNamed("EXTRA.DAT", 20);
  entry.extra = {9, 8, 7, 6, 5};
  appendEntry(image, entry);
  ArchiveFile file(image);
  openAtFirstBlock(file);
  ArchiveReader* context = file.context();
  ASSERT_EQ(walkToBlock(context, DriverWalk), 32 + 9);
  // The walk reads only up to the end of the name; the 5 extra bytes are left for the header
  // length to pass over.
  EXPECT_EQ(file.position(), FirstEntry + 32 + 9);  // directly after the name
  // 61 + 5 = 66: nextBlockPosition minus the packed size points at the packed data just after the
  // extra bytes.
  EXPECT_EQ(context->nextBlockPosition - static_cast<int32_t>(context->entryHeader.compressedSize),
            FirstEntry + 32 + 9 + 5);
}

TEST(BlockWalk, EntryCutOffByTheEndOfTheFileKeepsWhatIsThere) {
  Bytes whole = archiveHeaderOnly();
  appendEntry(whole, entryNamed("NAME.TXT"));
  {
    SCOPED_TRACE("name cut after 4 bytes");
    // 20 + 32 + 4: the file ends inside the 8-byte name.
    ArchiveFile file(prefixOf(whole, FirstEntry + 32 + 4));
    openAtFirstBlock(file);
    EXPECT_EQ(walkToBlock(file.context(), DriverWalk), 32 + 4);
    EXPECT_EQ(file.context()->entryHeader.nameLength, 4);
    EXPECT_STREQ(file.context()->fileName, "NAME");
  }
  {
    SCOPED_TRACE("fixed part cut after 20 bytes");
    ArchiveFile file(prefixOf(whole, FirstEntry + 20));
    openAtFirstBlock(file);
    // The count reports the 20 bytes delivered; fields inside them, such as the packed size, are
    // decoded, later ones read as zero.
    EXPECT_EQ(walkToBlock(file.context(), DriverWalk), 20);
    EXPECT_EQ(file.context()->entryHeader.compressedSize, 10u);
    EXPECT_EQ(file.context()->entryHeader.dosDateTime, 0u);  // not delivered: zero
    EXPECT_EQ(file.context()->entryHeader.nameLength, 0);
    EXPECT_STREQ(file.context()->fileName, "");
  }
}

// stored is the attribute word written in the header, expected what the walk leaves in
// entryHeader.attributes.
struct HostCase {
  uint8_t host;
  uint16_t flags;
  uint32_t stored;
  uint32_t expected;
};

TEST(BlockWalk, AttributesFollowTheHostRule) {
  // As the cases show, hosts 0 to 2 keep the stored word; the others get 0x10 when flag bits 0xE0
  // are all set and 0x20 otherwise: 0x80F0 & 0xE0 = 0xE0 gives 0x10, 0x8050 & 0xE0 = 0x40 gives
  // 0x20.
  const HostCase cases[] = {
      {3, 0x80E0, 0x41ED, 0x10},  // Unix directory
      {3, 0x8040, 0x81A4, 0x20},  // Unix file
      {4, 0x8050, 0x0000, 0x20},  // other host, solid file
      {255, 0x80F0, 0x1234, 0x10},
      {2, 0x80E0, 0x0001, 0x0001},  // Windows keeps its stored attributes
      {1, 0x8040, 0x0027, 0x0027},
      {0, 0x80E0, 0x0010, 0x0010},
  };
  // All entries go into one image and are walked in order, each walk starting at the previous
  // entry's nextBlockPosition.
  Bytes image = archiveHeaderOnly();
  for (const HostCase& c : cases) {
    tvpack::EntryHeaderFields entry = entryNamed("F");
    entry.hostSystem = c.host;
    entry.blockFlags = c.flags;
    entry.attributes = c.stored;
    appendEntry(image, entry);
  }
  ArchiveFile file(image);
  openAtFirstBlock(file);
  for (const HostCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "host " << int{c.host} << " flags " << std::hex << c.flags);
    ASSERT_GT(walkToBlock(file.context(), DriverWalk), 0);
    EXPECT_EQ(file.context()->entryHeader.attributes, c.expected);
    file.seek(file.context()->nextBlockPosition);
  }
}

TEST(BlockWalk, SlashesInNamesBecomeBackslashes) {
  // Every forward slash becomes a backslash, leading and trailing ones too; backslashes already
  // there stay.
  const std::pair<std::string, std::string> cases[] = {
      {"DOCS/README.TXT", "DOCS\\README.TXT"},
      {"a/b\\c/d", "a\\b\\c\\d"},
      {"/lead/", "\\lead\\"},
      {"PLAIN.TXT", "PLAIN.TXT"},
      {"DIR\\FILE", "DIR\\FILE"},
  };
  Bytes image = archiveHeaderOnly();
  for (const auto& [stored, expected] : cases) appendEntry(image, entryNamed(stored));
  ArchiveFile file(image);
  openAtFirstBlock(file);
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    ASSERT_GT(walkToBlock(file.context(), DriverWalk), 0);
    EXPECT_EQ(std::string(file.context()->fileName), expected);
    file.seek(file.context()->nextBlockPosition);
  }
}

TEST(EntryWalk, VisitsEveryEntryAsTheDriverDoes) {
  ArchiveFile file(fixtures::mixedArchive());
  openAtFirstBlock(file);
  ArchiveReader* context = file.context();
  std::vector<std::string> names;
  // walkToNextEntry returns 0 when the walk ends, which ends the loop.
  while (walkToNextEntry(context) > 0) {
    EXPECT_EQ(context->stopBlockType, 0x74);
    names.push_back(context->fileName);
    file.seek(context->nextBlockPosition);
  }
  // Four entries are expected; the last holds a byte above 0x7F, a control byte and a quote in its
  // name.
  const std::vector<std::string> expected = {"FILE_ID.DIZ", "DOCS\\README.TXT", "bin",
                                             "bin\\caf\xE9\x01\"q\\.exe"};
  EXPECT_EQ(names, expected);
}

}  // namespace
