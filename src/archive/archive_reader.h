// The archive reader: the file that carries an archive, where the archive
// starts and ends in it, and the block the walk stands at. The search sets
// the archive's fields once (archive_search.h), the block walk the block's
// (block_walk.h), and the entry cursor moves from entry to entry with both
// (entry_cursor.h). Nothing else writes a field.
#pragma once

#include <cstdint>
#include <cstdio>

#include "archive/archive_format.h"

struct ArchiveReader {
  // --- the archive: set by openArchive ---
  FILE* archiveStream;            // the file; every read and seek of the walk goes here
  ArchiveVariant archiveVariant;  // also selects the data checksum
  uint8_t marker[MarkerSize];     // the file's first 7 bytes, or the marker the search found
  ArchiveHeader archiveHeader;    // fixed part of the archive header
  int32_t walkEnd;  // offset where the archive's bytes end (a signature appended after it
                    // starts there); 0: the file's end

  // --- the block: set by walkToBlock ---
  EntryHeader entryHeader;        // entry header at which the last walk stopped, normalised
  char fileName[PathBufferSize];  // its name, separators as backslashes
  uint8_t stopBlockType;          // block type at which the last walk stopped
  int32_t blockPosition;          // offset of the block header the walk read last
  int32_t nextBlockPosition;      // offset of the block after it

  // --- the opened file: set by openArchiveFile ---
  ArchiveKind archiveKind;     // how the archive was found
  int32_t markerPosition;      // file offset of its marker
  int32_t firstBlockPosition;  // the first block after the archive header

  // --- the entry: set by nextEntry ---
  int32_t packedStart;  // file offset of the entry's packed data
  int32_t packedSize;   // its packed bytes, cut where the archive's bytes end
  bool packedInPlace;   // the packed size is exactly the bytes from the end of the
                        // entry's header to the next block
  bool atEntry;         // stands at an entry: the next move starts after its block
};

// A watcher of the blocks a walk passes over: blockPassed is called for each
// of them with blockPosition and nextBlockPosition set to that block. It may
// read the file but leaves the stream where it found it.
struct BlockVisitor {
  void* state;
  void (*blockPassed)(void* state, const ArchiveReader& reader);
};
