// One opened archive and one cursor over its entries, for every reader of an
// archive: the extraction run, the listing, the check, the packer's own read
// back and the fuzzers. Opening a file and finding its archive happens once;
// then nextEntry goes from entry to entry as the setup program does: the
// archive header's bytes beyond its fixed part are passed over, sub-blocks
// by their position, and every other block by the walk itself.
#pragma once

#include <cstdint>

#include "archive/archive_reader.h"

enum OpenResult : int {
  ArchiveOpened,
  ArchiveNotOpened,  // the file cannot be opened (platformFailureReason says why)
  ArchiveNotFound,   // the file holds no archive
};

// A reader for the archive that the file at path carries: the file opened
// for reading with others allowed to read only, the archive found, the
// stream before its first block. On failure nothing stays open.
OpenResult openArchiveFile(ArchiveReader* reader, const char* path);

// The same over a stream opened already (null: not opened), which the reader
// then owns.
OpenResult openArchiveStream(ArchiveReader* reader, FILE* stream);

// Finds the archive in the file archiveStream holds, which stands at its
// start: the archive's and the opened file's fields set, the stream before
// the first block. False, with the fields of the archive unset, when the
// file holds none. openArchiveFile does this after opening.
bool findArchive(ArchiveReader* reader);

// Closes the file of an opened reader; a reader that holds none is left alone.
void closeArchiveFile(ArchiveReader* reader);

// Back to the first block after the archive header, for a second pass.
void rewindEntries(ArchiveReader* reader);

// Moves the stream from the end of the archive header's fixed part (where
// openArchive leaves it) to the first block after the archive header.
void skipArchiveHeaderRest(ArchiveReader* reader);

// Walks to the next entry header with walkToBlock(0x8074), passing over
// sub-blocks, from the stream's position. Returns the walk's count at the
// entry, or 0 at the end of the archive. visitor, when given, sees every
// block passed over, sub-blocks included.
int32_t walkToNextEntry(ArchiveReader* reader, const BlockVisitor* visitor = nullptr);

// Moves on to the next entry: from the block after the current entry (or
// from the stream's position before the first), walks to an entry header
// and leaves the stream at the entry's packed data, which lie between
// packedStart and the next block (positions wrap like 32-bit values, so a
// packed size of 2^31 or more that the walk does not add for an entry
// without the added-size flag leads before the file's start or far beyond
// its end, where nothing is read), packedSize bytes of them before the
// archive's end; packedInPlace tells whether they are exactly the bytes
// between the entry's header and the next block. False at the end of the
// archive.
bool nextEntry(ArchiveReader* reader, const BlockVisitor* visitor = nullptr);
