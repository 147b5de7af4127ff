// Main loop, match copy and window flush of the LZ decoder.
//
// One step decodes one main-alphabet symbol. Before it, the loop refills the
// input when fewer than 30 bytes are left in the buffer and flushes the window
// when the unflushed bytes come within 270 bytes of filling it; these two
// checks are what keep every peek inside the input buffer and every match from
// overwriting bytes not yet written, so the copy needs no checks of its own
// beyond taking positions modulo 2^20.
//
// The loop is the unpacker's hot path. It keeps the fields it changes on every
// step in locals, since the window is written through a byte pointer that may
// alias any field of the record, and writes them back before anything else
// looks at the record: a refill, a flush, a table read. Each step peeks one
// 64-bit word, which holds every bit a step can consume.
//
// Every step consumes at least one bit and the loop stops a few bytes past the
// end of the entry's packed data (see StaleInputMargin), so even damaged data
// that produces nothing (table changes, repeats of an empty match) ends.
#include "unpack/lz_decoder.h"

#include "archive/checksum.h"
#include "archive/stream_ops.h"
#include "unpack/bit_reader.h"
#include "unpack/huffman_decode.h"
#include "unpack/lz_tables.h"
#include "unpack/table_reader.h"
#include "unpack/window_copy.h"

namespace {

// Makes a match the newest recent distance and the last match.
inline void recordMatch(ArchiveContext* context, uint32_t length, uint32_t distance) {
  context->matchLength = static_cast<int32_t>(length);
  context->matchDistance = distance;
  context->recentDistances[context->recentIndex & 3] = distance;
  ++context->recentIndex;
  context->prevDistance = distance;
  context->prevLength = length;
}

// ------------------------------------------------------------------ loop bits

// The loop's bit reader: the stream from the next unread bit on, left-aligned
// in a 64-bit word of which `count` bits are loaded, and the index of the next
// byte to load; inputPos * 8 + inputBit = next * 8 - count. A refill tops the
// word up to 56..63 bits with one eight-byte load, without a branch. The
// bits are those a peek at the same position returns, stale bytes included:
// the word is loaded afresh whenever refillInput changes the buffer.
struct LoopBits {
  uint64_t word;
  uint32_t count;
  uint32_t next;
};

constexpr uint32_t RefilledBits = 56;  // at least this many loaded after a refill

// A refill loads eight bytes from at most 8 bytes past the byte holding the
// next unread bit. At a step top that byte is at most MainRefillAbove, and a
// long match refills once more after its main symbol and length bits.
constexpr uint32_t LoadReach = 8 + sizeof(uint64_t);
static_assert(MainRefillAbove + bytesAhead(MaxCodeLength + MaxLengthExtraBits) + LoadReach <=
              InputBufferSize);

inline void refillBits(LoopBits& bits, const uint8_t* buffer) {
  bits.word |= peekWord(buffer + bits.next) >> bits.count;
  bits.next += (63 - bits.count) >> 3;
  bits.count |= RefilledBits;
}

inline uint32_t bitPosition(const LoopBits& bits) {
  return bits.next * 8 - bits.count;
}

// n = 0..16 bits as a number; zero bits read as 0 and consume nothing.
inline uint32_t takeNumber(LoopBits& bits, uint32_t n) {
  const uint32_t value = static_cast<uint32_t>((bits.word >> 1) >> (63 - n));
  bits.word <<= n;
  bits.count -= n;
  return value;
}

inline uint32_t takeCode(LoopBits& bits, uint32_t code) {
  bits.word <<= codeLength(code);
  bits.count -= codeLength(code);
  return codeSymbol(code);
}

// The code at the front of the word; needs PeekBits loaded bits.
inline uint32_t peekCode(const LoopBits& bits, const HuffmanTable* table) {
  return lookupCode(table, static_cast<uint32_t>(bits.word >> (64 - PeekBits)));
}

// Between two refills a step takes at most a distance slot and its bits (a
// long match refills after its length bits), or a main symbol, a length slot
// and its bits (a repeated distance), so every step leaves the bits that the
// next step's first peek needs before its own refill.
static_assert(RefilledBits - (MaxCodeLength + MaxDistanceExtraBits) >= PeekBits);
static_assert(RefilledBits - (MaxCodeLength + MaxCodeLength + MaxLengthExtraBits) >= PeekBits);

// ------------------------------------------------------------------ main loop

// The fields the loop changes on every step, held in locals while it runs.
struct LoopFields {
  LoopBits bits;
  uint32_t writePos;
  int32_t unpackedLeft;
};

// Loads the bits from inputPos/inputBit on. Above MainRefillAbove (after a
// table read) a full load could reach past the buffer; the word then holds
// just the current byte, as the step top that follows refills the buffer
// before anything is decoded.
void loadBits(const ArchiveContext* context, LoopBits& bits) {
  const uint32_t at = context->inputPos;
  if (at <= MainRefillAbove) {
    bits = {0, 0, at};
    refillBits(bits, context->inputBuffer);
  } else {
    bits = {uint64_t{context->inputBuffer[at]} << 56, 8, at + 1};
  }
  takeNumber(bits, context->inputBit);
}

void loadFields(const ArchiveContext* context, LoopFields& fields) {
  loadBits(context, fields.bits);
  fields.writePos = context->writePos;
  fields.unpackedLeft = context->unpackedLeft;
}

void storeFields(ArchiveContext* context, const LoopFields& fields) {
  const uint32_t position = bitPosition(fields.bits);
  context->inputPos = position >> 3;
  context->inputBit = position & 7;
  context->writePos = fields.writePos;
  context->unpackedLeft = fields.unpackedLeft;
}

// A step top past this bit position has more to do than decode: refill when
// inputPos is above MainRefillAbove, stop once past the packed data's end.
// Below it the one comparison covers both, so the end-of-data bound costs the
// loop nothing.
int32_t stepCheckAbove(const ArchiveContext* context) {
  const int32_t lastBeforeStop = context->packedEnd + StaleInputMargin - 1;
  const int32_t refillAbove = static_cast<int32_t>(MainRefillAbove);
  const int32_t lastPos = lastBeforeStop < refillAbove ? lastBeforeStop : refillAbove;
  return lastPos < 0 ? -1 : lastPos * 8 + 7;
}

// The work a step top may have besides decoding, in the order the format
// gives it: the refill, the end-of-data bound (false: the entry ends here),
// then the flush. Sets quietSteps to how many step tops from this one on are
// sure to have none of it: a step consumes at most MainStepBits and produces
// at most MaxStepOutput bytes (after a table read, which may consume more,
// the loop asks again).
bool serveStepTop(ArchiveContext* context, LoopFields& fields, uint32_t& quietSteps) {
  if (static_cast<int32_t>(bitPosition(fields.bits)) > stepCheckAbove(context)) {
    storeFields(context, fields);
    if (context->inputPos > MainRefillAbove) refillInput(context, false);
    loadFields(context, fields);
    if (pastPackedEnd(context)) return false;
  }
  if (unflushedNearlyFull(context->flushedPos, fields.writePos)) {
    context->writePos = fields.writePos;
    flushWindow(context);
  }
  const uint32_t bitsToCheck = static_cast<uint32_t>(
      stepCheckAbove(context) - static_cast<int32_t>(bitPosition(fields.bits)));
  const uint32_t roomToFlush =
      WindowSize - FlushMargin - ((fields.writePos - context->flushedPos) & WindowMask);
  const uint32_t byBits = bitsToCheck / MainStepBits + 1;
  const uint32_t byRoom = roomToFlush / MaxStepOutput + 1;
  quietSteps = byBits < byRoom ? byBits : byRoom;
  return true;
}

inline void takeMatch(ArchiveContext* context, LoopFields& fields, uint32_t length,
                      uint32_t distance) {
  recordMatch(context, length, distance);
  fields.unpackedLeft -= static_cast<int32_t>(length);
  fields.writePos = copyInWindow(context->windowBase, fields.writePos, distance, length);
}

// The steps of one entry, until unpackedLeft is below 0 or the data's end is
// passed.
void decodeSteps(ArchiveContext* context) {
  uint8_t* window = context->windowBase;
  LoopFields fields;
  loadFields(context, fields);
  LoopBits& bits = fields.bits;
  uint32_t quietSteps = 0;
  do {
    if (quietSteps == 0 && !serveStepTop(context, fields, quietSteps)) break;
    --quietSteps;
    // The symbol is looked up in the bits the last step left, while the
    // refill's load runs beside it.
    const uint32_t code = peekCode(bits, &context->mainTable);
    refillBits(bits, context->inputBuffer);
    const uint32_t symbol = takeCode(bits, code);

    if (symbol < RepeatLastMatch) {
      // Literal.
      window[fields.writePos] = static_cast<uint8_t>(symbol);
      fields.writePos = (fields.writePos + 1) & WindowMask;
      --fields.unpackedLeft;
    } else if (symbol >= FirstLongMatch) {
      const uint32_t slot = symbol - FirstLongMatch;
      uint32_t length = lengthBase[slot] + MinLongMatch + takeNumber(bits, lengthExtraBits[slot]);
      refillBits(bits, context->inputBuffer);
      const uint32_t distanceSlot = takeCode(bits, peekCode(bits, &context->distanceTable));
      const uint32_t distance =
          distanceBase[distanceSlot] + 1 + takeNumber(bits, distanceExtraBits[distanceSlot]);
      length += (distance >= LongerFrom8K) + (distance >= LongerFrom256K);
      takeMatch(context, fields, length, distance);
    } else if (symbol >= FirstShortMatch && symbol < TableChange) {
      const uint32_t slot = symbol - FirstShortMatch;
      const uint32_t distance =
          shortDistanceBase[slot] + 1 + takeNumber(bits, shortDistanceExtraBits[slot]);
      takeMatch(context, fields, ShortMatchLength, distance);
    } else if (symbol >= FirstRecentDistance && symbol < FirstShortMatch) {
      const uint32_t age = symbol - RepeatLastMatch;  // 1 = newest
      const uint32_t distance = context->recentDistances[(context->recentIndex - age) & 3];
      const uint32_t slot = takeCode(bits, peekCode(bits, &context->repeatLengthTable));
      uint32_t length = lengthBase[slot] + MinRepeatMatch + takeNumber(bits, lengthExtraBits[slot]);
      length +=
          (distance >= LongerFrom257) + (distance >= LongerFrom8K) + (distance >= LongerFrom256K);
      takeMatch(context, fields, length, distance);
    } else if (symbol == RepeatLastMatch) {
      takeMatch(context, fields, context->prevLength, context->prevDistance);
    } else {
      storeFields(context, fields);
      readCodeTables(context);
      loadFields(context, fields);
      quietSteps = 0;
    }
  } while (fields.unpackedLeft >= 0);
  storeFields(context, fields);
}

}  // namespace

// ------------------------------------------------------------------ output

int32_t writeOutput(ArchiveContext* context, const uint8_t* bytes, int32_t count) {
  const int32_t written = writeBytes(context->outputStream, bytes, count);
  if (context->skipEntry == 0) {
    const int variant = context->archiveVariant == VariantOld ? VariantOld : VariantNew;
    context->runningChecksum = updateChecksum(context, context->runningChecksum, bytes,
                                              static_cast<uint32_t>(written), variant);
  }
  return written;
}

void flushWindow(ArchiveContext* context) {
  const uint8_t* window = context->windowBase;
  const uint32_t from = context->flushedPos;
  const uint32_t to = context->writePos;
  if (to >= from) {
    writeOutput(context, window + from, static_cast<int32_t>(to - from));
  } else {
    writeOutput(context, window + from, static_cast<int32_t>(WindowSize - from));
    writeOutput(context, window, static_cast<int32_t>(to));
  }
  context->flushedPos = to;
}

// ------------------------------------------------------------------ match copy

void copyMatch(ArchiveContext* context) {
  const uint32_t distance = context->matchDistance;
  const uint32_t length = static_cast<uint32_t>(context->matchLength);
  recordMatch(context, length, distance);
  context->unpackedLeft -= static_cast<int32_t>(length);
  context->writePos = copyInWindow(context->windowBase, context->writePos, distance, length);
}

// ------------------------------------------------------------------ entry

void unpackEntry(ArchiveContext* context, uint8_t* window, bool solid) {
  context->windowBase = window;
  resetUnpacker(context, solid);
  refillInput(context, true);
  if (!solid) readCodeTables(context);

  // The count holds size - 1 while the loop runs. A stored size of 2^31 or
  // more reads as negative, so like a size of 0 it runs no step; the
  // subtraction wraps instead of overflowing for the most negative value.
  const bool empty = context->unpackedLeft < 1;
  context->unpackedLeft = static_cast<int32_t>(static_cast<uint32_t>(context->unpackedLeft) - 1);
  if (!empty) decodeSteps(context);
  checkTrailingTables(context);
  flushWindow(context);
}
