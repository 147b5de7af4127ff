// Reset, packed-byte reading and refilling of the unpacker's input buffer.
#include "unpack/bit_reader.h"

#include <cstring>

namespace {

// packedEnd while packed bytes are still to come: no end is known yet.
constexpr int32_t PackedEndUnknown = INT32_MAX / 2;

// After a fill that brought bytes: once the entry's packed size is read, or
// the stream delivered fewer bytes than the fill asked for while some were
// still to come (an archive cut short: it has run dry), the last valid byte of
// the buffer is the last packed byte.
void notePackedEnd(Unpacker* unpacker, bool filledAll) {
  unpacker->packedEnd = unpacker->packedLeft > 0 && filledAll
                            ? PackedEndUnknown
                            : static_cast<int32_t>(unpacker->inputEnd);
}

}  // namespace

void resetUnpacker(Unpacker* unpacker, bool solid) {
  unpacker->inputPos = 0;
  unpacker->inputBit = 0;
  if (solid) return;  // a solid entry continues the previous entry's state
  unpacker->activeChannel = 0;
  std::memset(unpacker->recentDistances, 0, sizeof(unpacker->recentDistances));
  unpacker->recentIndex = 0;
  unpacker->prevLength = 0;
  unpacker->prevDistance = 0;
  std::memset(unpacker->window, 0, WindowSize);
  std::memset(unpacker->savedLengths, 0, sizeof(unpacker->savedLengths));
  unpacker->flushedPos = 0;
  unpacker->writePos = 0;
}

int32_t readPacked(Unpacker* unpacker, uint8_t* destination, int32_t count) {
  if (count == 0) return 0;
  int32_t total = 0;
  do {
    const int32_t wanted = count < unpacker->packedLeft ? count : unpacker->packedLeft;
    const int32_t got = unpacker->input.read(unpacker->input.state, destination, wanted);
    // A stream that delivers nothing while bytes are still expected has ended
    // early (a cut archive or a read error); asking again would never finish.
    if (got <= 0) break;
    total += got;
    unpacker->packedLeft -= got;
    count -= got;
    destination += got;
  } while (unpacker->packedLeft > 0 && count != 0);
  return total;
}

void refillInput(Unpacker* unpacker, bool first) {
  if (first) {
    const int32_t got = readPacked(unpacker, unpacker->inputBuffer, InputBufferSize);
    unpacker->inputEnd = static_cast<uint32_t>(got);
    unpacker->inputPos = 0;
    notePackedEnd(unpacker, got == InputBufferSize);
    return;
  }
  const int32_t previousEnd = static_cast<int32_t>(unpacker->inputEnd);
  std::memmove(unpacker->inputBuffer, unpacker->inputBuffer + RefillBytes, RefillKeep);
  unpacker->inputPos &= RefillKeep - 1;
  const int32_t got = readPacked(unpacker, unpacker->inputBuffer + RefillKeep, RefillBytes);
  if (got > 0) {
    unpacker->inputEnd = static_cast<uint32_t>(got) + RefillKeep;
    notePackedEnd(unpacker, got == RefillBytes);
  } else {
    unpacker->inputEnd = unpacker->inputPos;
    // Nothing came: the packed data ended with the last fill, also where the
    // stream ran dry just now. The bytes behind the kept ones are stale, so
    // the end moves with the kept bytes.
    if (unpacker->packedEnd == PackedEndUnknown) unpacker->packedEnd = previousEnd;
    unpacker->packedEnd -= RefillBytes;
  }
}
