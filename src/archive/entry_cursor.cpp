// The opened archive and its entry cursor; see entry_cursor.h.
#include "archive/entry_cursor.h"

#include <cstring>

#include "archive/archive_search.h"
#include "archive/block_walk.h"
#include "platform/stream_ops.h"

OpenResult openArchiveFile(ArchiveReader* reader, const char* path) {
  return openArchiveStream(reader, openShared(path, "rb", ShareDenyWrite));
}

OpenResult openArchiveStream(ArchiveReader* reader, FILE* stream) {
  std::memset(reader, 0, sizeof *reader);
  reader->archiveStream = stream;
  if (reader->archiveStream == nullptr) return ArchiveNotOpened;
  if (!findArchive(reader)) {
    closeArchiveFile(reader);
    return ArchiveNotFound;
  }
  return ArchiveOpened;
}

bool findArchive(ArchiveReader* reader) {
  reader->atEntry = false;
  reader->archiveKind = openArchive(reader);
  if (reader->archiveKind == KindNotFound) return false;
  reader->markerPosition = markerOffset(reader);
  skipArchiveHeaderRest(reader);
  reader->firstBlockPosition = streamPosition(reader->archiveStream);
  return true;
}

void closeArchiveFile(ArchiveReader* reader) {
  closeStream(reader->archiveStream);
  reader->archiveStream = nullptr;
}

void rewindEntries(ArchiveReader* reader) {
  seekStream(reader->archiveStream, reader->firstBlockPosition, SeekFromStart);
  reader->atEntry = false;
}

void skipArchiveHeaderRest(ArchiveReader* reader) {
  seekStream(reader->archiveStream, reader->archiveHeader.headerLength - ArchiveHeaderSize,
             SeekFromCurrent);
}

int32_t walkToNextEntry(ArchiveReader* reader, const BlockVisitor* visitor) {
  for (;;) {
    const int32_t count = walkToBlock(reader, StopAtSubBlock | BlockEntry, visitor);
    if (count == 0 || reader->stopBlockType != BlockSubBlock) return count;
    if (visitor != nullptr) visitor->blockPassed(visitor->state, *reader);
    seekStream(reader->archiveStream, reader->nextBlockPosition, SeekFromStart);
  }
}

bool nextEntry(ArchiveReader* reader, const BlockVisitor* visitor) {
  if (reader->atEntry) seekStream(reader->archiveStream, reader->nextBlockPosition, SeekFromStart);
  reader->atEntry = walkToNextEntry(reader, visitor) > 0;
  if (!reader->atEntry) return false;
  // Computed unsigned, so that the wrap stays defined.
  const uint32_t start =
      static_cast<uint32_t>(reader->nextBlockPosition) - reader->entryHeader.compressedSize;
  reader->packedStart = static_cast<int32_t>(start);
  seekStream(reader->archiveStream, reader->packedStart, SeekFromStart);
  reader->packedSize =
      bytesBeforeWalkEnd(reader, static_cast<int32_t>(reader->entryHeader.compressedSize));
  // Every writer puts an entry's packed data right after its header, up to
  // the next block. A packed size that reaches back before the header (an
  // entry without the added-size flag) or beyond the next block would let
  // many small headers decode one shared stream again and again.
  const int64_t headerEnd =
      static_cast<int64_t>(reader->blockPosition) + reader->entryHeader.headerLength;
  reader->packedInPlace =
      reader->nextBlockPosition - headerEnd == reader->entryHeader.compressedSize;
  return true;
}
