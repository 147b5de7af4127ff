// Header checksums from the bytes as stored; see header_check.h.
#include "header_check.h"

#include <vector>

#include "archive/archive_format.h"
#include "archive/stream_ops.h"
#include "pack/block_writer.h"

namespace {

// Reads count bytes at position; false when the file ends first.
bool readAt(FILE* stream, int32_t position, std::vector<uint8_t>& bytes, size_t count) {
  bytes.resize(count);
  return seekStream(stream, position, SeekFromStart) == 0 &&
         readBytes(stream, bytes.data(), static_cast<int32_t>(count)) ==
             static_cast<int32_t>(count);
}

// Bytes from offset 2 on that the checksum of the header in bytes covers.
size_t coveredLength(FILE* stream, int32_t position, uint8_t layout, std::vector<uint8_t>& bytes) {
  if (!readAt(stream, position, bytes, MinBlockHeaderSize)) return 0;
  switch (layout == ByStoredType ? bytes[2] : layout) {
    case BlockArchiveHeader:
      return readAt(stream, position, bytes, ArchiveHeaderSize) ? ArchiveHeaderSize - 2 : 0;
    case BlockEntry: {
      if (!readAt(stream, position, bytes, EntryHeaderSize)) return 0;
      const size_t nameLength = bytes[26] | bytes[27] << 8;
      const size_t headerBytes = EntryHeaderSize + nameLength;
      return readAt(stream, position, bytes, headerBytes) ? headerBytes - 2 : 0;
    }
    default:
      return 0;
  }
}

}  // namespace

bool readHeaderChecksums(FILE* stream, int32_t position, uint8_t layout, HeaderChecksums* sums) {
  const int32_t kept = streamPosition(stream);
  std::vector<uint8_t> bytes;
  const size_t covered = coveredLength(stream, position, layout, bytes);
  seekStream(stream, kept, SeekFromStart);
  if (covered == 0) return false;
  sums->blockType = bytes[2];
  sums->stored = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  sums->computed = tvpack::headerChecksumOf(bytes.data() + 2, covered);
  return true;
}
