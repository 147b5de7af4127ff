// Reset, packed-byte reading and refilling of the unpacker's input buffer.
#include "unpack/bit_reader.h"

#include <cstring>

#include "archive/stream_ops.h"

namespace {

// packedEnd while packed bytes are still to come: no end is known yet.
constexpr int32_t PackedEndUnknown = INT32_MAX / 2;

// After a fill that brought bytes: once the entry's packed size is read, or
// the stream delivered fewer bytes than the fill asked for while some were
// still to come (an archive cut short: it has run dry), the last valid byte of
// the buffer is the last packed byte.
void notePackedEnd(ArchiveContext* context, bool filledAll) {
  context->packedEnd = context->packedLeft > 0 && filledAll
                           ? PackedEndUnknown
                           : static_cast<int32_t>(context->inputEnd);
}

}  // namespace

void resetUnpacker(ArchiveContext* context, bool solid) {
  context->inputPos = 0;
  context->inputBit = 0;
  if (solid) return;  // a solid entry continues the previous entry's state
  context->activeChannel = 0;
  std::memset(context->recentDistances, 0, sizeof(context->recentDistances));
  context->recentIndex = 0;
  context->prevLength = 0;
  context->prevDistance = 0;
  std::memset(context->windowBase, 0, WindowSize);
  std::memset(context->savedLengths, 0, sizeof(context->savedLengths));
  context->flushedPos = 0;
  context->writePos = 0;
}

int32_t readPacked(ArchiveContext* context, uint8_t* destination, int32_t count) {
  if (count == 0) return 0;
  int32_t total = 0;
  do {
    const int32_t wanted = count < context->packedLeft ? count : context->packedLeft;
    if (context->archiveStream == nullptr) return 0;
    const int32_t got = readBytes(context->inputStream, destination, wanted);
    // A stream that delivers nothing while bytes are still expected has ended
    // early (a cut archive or a read error); asking again would never finish.
    if (got <= 0) break;
    total += got;
    context->packedLeft -= got;
    count -= got;
    destination += got;
  } while (context->packedLeft > 0 && count != 0);
  return total;
}

void refillInput(ArchiveContext* context, bool first) {
  if (first) {
    const int32_t got = readPacked(context, context->inputBuffer, InputBufferSize);
    context->inputEnd = static_cast<uint32_t>(got);
    context->inputPos = 0;
    notePackedEnd(context, got == InputBufferSize);
    return;
  }
  const int32_t previousEnd = static_cast<int32_t>(context->inputEnd);
  std::memmove(context->inputBuffer, context->inputBuffer + RefillBytes, RefillKeep);
  context->inputPos &= RefillKeep - 1;
  const int32_t got = readPacked(context, context->inputBuffer + RefillKeep, RefillBytes);
  if (got > 0) {
    context->inputEnd = static_cast<uint32_t>(got) + RefillKeep;
    notePackedEnd(context, got == RefillBytes);
  } else {
    context->inputEnd = context->inputPos;
    // Nothing came: the packed data ended with the last fill, also where the
    // stream ran dry just now. The bytes behind the kept ones are stale, so
    // the end moves with the kept bytes.
    if (context->packedEnd == PackedEndUnknown) context->packedEnd = previousEnd;
    context->packedEnd -= RefillBytes;
  }
}
