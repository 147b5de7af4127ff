// Per-entry fields and the checksum verdict of one entry.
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
  const uint32_t stored = context->entryHeader.dataChecksum;
  if (context->archiveVariant == VariantOld) return context->runningChecksum == stored;
  return context->runningChecksum == ~stored;
}
