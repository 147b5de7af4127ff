// Declared sizes cut to a budget; see declared_sizes.h.
#include "declared_sizes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive/entry_cursor.h"
#include "platform/stream_ops.h"

namespace {

// The walk reads every block header with the entry header's layout: the
// unpacked size is the 32-bit field at offset 11.
constexpr int32_t UnpackedSizeOffset = 11;
constexpr int MaxWalks = 4;

struct Cut {
  int32_t position;  // of the size field in the file
  uint32_t size;
};

// The sizes one walk over the open archive finds beyond the budget.
std::vector<Cut> cutsOf(ArchiveReader* reader, uint32_t budget) {
  std::vector<Cut> cuts;
  seekStream(reader->archiveStream, 0, SeekFromStart);
  if (!findArchive(reader)) return cuts;
  uint32_t left = budget;
  while (nextEntry(reader)) {
    const int32_t declared = static_cast<int32_t>(reader->entryHeader.uncompressedSize);
    if (declared > 0) {
      const uint32_t allowed = std::min(static_cast<uint32_t>(declared), left);
      if (allowed < static_cast<uint32_t>(declared)) {
        cuts.push_back({reader->blockPosition + UnpackedSizeOffset, allowed});
      }
      left -= allowed;
    }
  }
  return cuts;
}

// Writes the cut sizes little-endian; a field that runs past the end of the
// file keeps only its bytes inside it (the walk reads the rest as zeros).
bool writeCuts(FILE* file, const std::vector<Cut>& cuts) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long fileSize = std::ftell(file);
  for (const Cut& cut : cuts) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(cut.size), static_cast<uint8_t>(cut.size >> 8),
                              static_cast<uint8_t>(cut.size >> 16),
                              static_cast<uint8_t>(cut.size >> 24)};
    const long count = std::min<long>(4, fileSize - cut.position);
    if (count <= 0) continue;  // never read by the walk either
    if (std::fseek(file, cut.position, SEEK_SET) != 0 ||
        std::fwrite(bytes, 1, static_cast<size_t>(count), file) != static_cast<size_t>(count)) {
      return false;
    }
  }
  return std::fflush(file) == 0;
}

}  // namespace

bool capDeclaredSizes(const char* path, uint32_t budget) {
  ArchiveReader reader = {};
  // Opened for writing too, so the cuts go into the same file the walk reads.
  reader.archiveStream = openShared(path, "r+b", ShareDenyNone);
  bool settled = false;
  for (int walk = 0; walk < MaxWalks && reader.archiveStream != nullptr; ++walk) {
    const std::vector<Cut> cuts = cutsOf(&reader, budget);
    if (cuts.empty()) {
      settled = true;
      break;
    }
    if (!writeCuts(reader.archiveStream, cuts)) break;
  }
  closeArchiveFile(&reader);
  return settled;
}
