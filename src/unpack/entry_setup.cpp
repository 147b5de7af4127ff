// Per-entry fields and the verdict on one entry.
#include "unpack/entry_setup.h"

#include "archive/block_walk.h"

void beginEntry(ArchiveContext* context, FILE* output, bool skip) {
  context->skipEntry = skip ? 1 : 0;
  context->runningChecksum = context->archiveVariant == VariantOld ? 0 : 0xFFFFFFFFu;
  // Packed data that would run past the archive's end is read only up to it.
  context->packedLeft =
      bytesBeforeWalkEnd(context, static_cast<int32_t>(context->entryHeader.compressedSize));
  context->unpackedLeft = static_cast<int32_t>(context->entryHeader.uncompressedSize);
  context->inputStream = context->archiveStream;
  context->outputStream = output;
}

bool entryChecksumMatches(const ArchiveContext* context) {
  // The decoder counts unpackedLeft down from size - 1 and ends a whole entry
  // only once it is below 0; an entry it stopped early keeps it at 0 or above.
  if (context->unpackedLeft >= 0) return false;
  const uint32_t stored = context->entryHeader.dataChecksum;
  if (context->archiveVariant == VariantOld) return context->runningChecksum == stored;
  return context->runningChecksum == ~stored;
}
