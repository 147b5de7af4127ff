// Header checksums from the bytes as stored; see header_checksum.h. The
// covered bytes are read in pieces through a small buffer, since a stored
// name may be up to 64 KB long.
#include "archive/header_checksum.h"

#include "archive/archive_format.h"
#include "archive/checksum.h"
#include "platform/stream_ops.h"

namespace {

// Adds count bytes of the stream, from its position on, to the CRC value;
// false when the file ends first.
bool addBytes(FILE* stream, uint32_t count, uint32_t* value) {
  uint8_t piece[256];
  while (count > 0) {
    const int32_t wanted = count < sizeof piece ? static_cast<int32_t>(count) : sizeof piece;
    if (readBytes(stream, piece, wanted) != wanted) return false;
    *value = crc32Update(*value, piece, static_cast<uint32_t>(wanted));
    count -= static_cast<uint32_t>(wanted);
  }
  return true;
}

// The header at position: its first 7 bytes in start, the covered bytes from
// offset 2 on added to *value. False when nothing is defined or the file ends.
bool sumHeader(FILE* stream, int32_t position, uint8_t layout, uint8_t* start, uint32_t* value) {
  if (seekStream(stream, position, SeekFromStart) != 0 ||
      readBytes(stream, start, MinBlockHeaderSize) != MinBlockHeaderSize) {
    return false;
  }
  *value = crc32Update(0xFFFFFFFFu, start + 2, MinBlockHeaderSize - 2);
  switch (layout == ByStoredType ? start[2] : layout) {
    case BlockArchiveHeader:
      return addBytes(stream, ArchiveHeaderSize - MinBlockHeaderSize, value);
    case BlockEntry: {
      uint8_t rest[EntryHeaderSize - MinBlockHeaderSize];
      if (readBytes(stream, rest, sizeof rest) != static_cast<int32_t>(sizeof rest)) return false;
      *value = crc32Update(*value, rest, sizeof rest);
      // The name's length is the field at offset 26 of the header.
      const uint32_t nameLength = rest[26 - MinBlockHeaderSize] | rest[27 - MinBlockHeaderSize]
                                                                      << 8;
      return addBytes(stream, nameLength, value);
    }
    default:
      return false;
  }
}

}  // namespace

bool readHeaderChecksums(FILE* stream, int32_t position, uint8_t layout, HeaderChecksums* sums) {
  const int32_t kept = streamPosition(stream);
  uint8_t start[MinBlockHeaderSize];
  uint32_t value = 0;
  const bool summed = sumHeader(stream, position, layout, start, &value);
  seekStream(stream, kept, SeekFromStart);
  if (!summed) return false;
  sums->blockType = start[2];
  sums->stored = static_cast<uint16_t>(start[0] | start[1] << 8);
  sums->computed = static_cast<uint16_t>(~value);
  return true;
}
