// Entry-to-entry walk over the block walk: the one step from entry to entry,
// shared by the extraction loop and the listing.
#include "archive/entry_walk.h"

#include "archive/archive_context.h"
#include "archive/archive_format.h"
#include "archive/block_walk.h"
#include "archive/stream_ops.h"

void skipArchiveHeaderRest(ArchiveContext* context) {
  seekStream(context->archiveStream,
             context->archiveHeader.headerLength - context->archiveHeaderBytesRead,
             SeekFromCurrent);
}

int32_t walkToNextEntry(ArchiveContext* context, const PassedBlockHook* passed) {
  for (;;) {
    const int32_t count = walkToBlock(context, StopAtSubBlock | BlockEntry, passed);
    if (count == 0 || context->stopBlockType != BlockSubBlock) return count;
    if (passed != nullptr) passed->blockPassed(passed->state, context);
    seekStream(context->archiveStream, context->nextBlockPosition, SeekFromStart);
  }
}
