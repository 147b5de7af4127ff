// Declared sizes cut to a budget; see declared_sizes.h.
#include "declared_sizes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "archive/archive_context.h"
#include "archive/archive_search.h"
#include "archive/entry_walk.h"
#include "archive/stream_ops.h"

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
std::vector<Cut> cutsOf(ArchiveContext* context, uint32_t budget) {
  std::vector<Cut> cuts;
  seekStream(context->archiveStream, 0, SeekFromStart);
  if (openArchive(context) == KindNotFound) return cuts;
  skipArchiveHeaderRest(context);
  uint32_t left = budget;
  while (walkToNextEntry(context) > 0) {
    const int32_t declared = static_cast<int32_t>(context->entryHeader.uncompressedSize);
    if (declared > 0) {
      const uint32_t allowed = std::min(static_cast<uint32_t>(declared), left);
      if (allowed < static_cast<uint32_t>(declared)) {
        cuts.push_back({context->blockPosition + UnpackedSizeOffset, allowed});
      }
      left -= allowed;
    }
    seekStream(context->archiveStream, context->nextBlockPosition, SeekFromStart);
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
  ArchiveContext* context = allocArchiveContext();
  if (context == nullptr) return false;
  context->archiveStream = openShared(path, "r+b", ShareDenyNone);
  bool settled = false;
  for (int walk = 0; walk < MaxWalks && context->archiveStream != nullptr; ++walk) {
    const std::vector<Cut> cuts = cutsOf(context, budget);
    if (cuts.empty()) {
      settled = true;
      break;
    }
    if (!writeCuts(context->archiveStream, cuts)) break;
  }
  closeStream(context->archiveStream);
  freeAndClear(context);
  return settled;
}
