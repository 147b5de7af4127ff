// Reading block headers and walking from block to block. Every block's first
// 32 bytes are decoded with the entry header's layout; the walk moves strictly
// forward by each header's length and added size, so it always ends, at the
// latest at the end of the file. The archive's bytes end at walkEnd when it
// is set: the walk, and the unpacker, see the file as if it ended there.
#pragma once

#include <cstdint>

#include "archive/archive_reader.h"

// count, or fewer: the bytes between the archive stream's position and
// walkEnd, where walkEnd is set. A negative count is returned as it is.
int32_t bytesBeforeWalkEnd(const ArchiveReader* reader, int32_t count);

// Decodes the fixed part of an archive header (kind 0x73, 13 bytes) or of an
// entry header (kind 0x74, 32 bytes) at the stream's position. Returns the
// number of bytes the read delivered; bytes it did not deliver (at the end of
// the file or at walkEnd) decode as zero.
int32_t loadHeader(ArchiveReader* reader, int kind);

// Walks to the next block of the type in the low 8 bits of wanted (0: any
// block); with StopAtSubBlock also stops at a sub-block. Returns the header
// bytes read at the stop (fixed part, plus the name at an entry header), or 0
// at the end of the archive or at a header that cannot be walked past.
// visitor, when given, sees every block passed over.
int32_t walkToBlock(ArchiveReader* reader, uint32_t wanted, const BlockVisitor* visitor = nullptr);

// Host rule for attributes and backslash separators in fileName.
void normalizeEntryHeader(ArchiveReader* reader);
