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
// alias any field of the unpacker, and writes them back before anything else
// looks at them: a refill, a flush, a table read. Each step peeks one 64-bit
// word, which holds every bit a step can consume.
//
// Every step consumes at least one bit and the loop stops a few bytes past the
// end of the entry's packed data (see StaleInputMargin), so even damaged data
// that produces nothing (table changes, repeats of an empty match) ends.
#include "unpack/lz_decoder.h"

#include "unpack/bit_reader.h"
#include "unpack/huffman_decode.h"
#include "unpack/lz_tables.h"
#include "unpack/table_reader.h"
#include "unpack/window_copy.h"

namespace {

// Makes a match the newest recent distance and the last match.
inline void recordMatch(Unpacker* unpacker, uint32_t length, uint32_t distance) {
  unpacker->recentDistances[unpacker->recentIndex & 3] = distance;
  ++unpacker->recentIndex;
  unpacker->prevDistance = distance;
  unpacker->prevLength = length;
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

// Consumes the code and its symbol's extra bits. The shift takes the entry
// modulo 64, which is the number of those bits (see QuickLengthBits): one
// instruction on the chain from one symbol to the next.
inline uint32_t takeCode(LoopBits& bits, uint32_t code) {
  bits.word <<= code & 63;
  bits.count -= codeShift(code);
  return codeSymbol(code);
}

// The value of the extra bits that follow the code, from the word as it was
// before takeCode consumed them; 0 when there are none.
inline uint32_t extraValue(uint64_t word, uint32_t code) {
  const uint32_t bits = static_cast<uint32_t>(word >> (64 - codeShift(code)));
  return bits & ((1u << codeExtraBits(code)) - 1);
}

// The code at the front of the word, as lookupCode finds it, with the quick
// index taken from the word in one shift; needs PeekBits loaded bits.
inline uint32_t peekCode(const LoopBits& bits, const HuffmanTable* table) {
  const uint32_t quick = table->quick[bits.word >> (64 - QuickBits)];
  return quick != 0 ? quick
                    : searchLongCode(table, static_cast<uint32_t>(bits.word >> (64 - PeekBits)));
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
void loadBits(const Unpacker* unpacker, LoopBits& bits) {
  const uint32_t at = unpacker->inputPos;
  if (at <= MainRefillAbove) {
    bits = {0, 0, at};
    refillBits(bits, unpacker->inputBuffer);
  } else {
    bits = {uint64_t{unpacker->inputBuffer[at]} << 56, 8, at + 1};
  }
  takeNumber(bits, unpacker->inputBit);
}

void loadFields(const Unpacker* unpacker, LoopFields& fields) {
  loadBits(unpacker, fields.bits);
  fields.writePos = unpacker->writePos;
  fields.unpackedLeft = unpacker->unpackedLeft;
}

void storeFields(Unpacker* unpacker, const LoopFields& fields) {
  const uint32_t position = bitPosition(fields.bits);
  unpacker->inputPos = position >> 3;
  unpacker->inputBit = position & 7;
  unpacker->writePos = fields.writePos;
  unpacker->unpackedLeft = fields.unpackedLeft;
}

// A step top past this bit position has more to do than decode: refill when
// inputPos is above MainRefillAbove, stop once past the packed data's end.
// Below it the one comparison covers both, so the end-of-data bound costs the
// loop nothing.
int32_t stepCheckAbove(const Unpacker* unpacker) {
  const int32_t lastBeforeStop = unpacker->packedEnd + StaleInputMargin - 1;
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
bool serveStepTop(Unpacker* unpacker, LoopFields& fields, uint32_t& quietSteps) {
  if (static_cast<int32_t>(bitPosition(fields.bits)) > stepCheckAbove(unpacker)) {
    storeFields(unpacker, fields);
    if (unpacker->inputPos > MainRefillAbove) refillInput(unpacker, false);
    loadFields(unpacker, fields);
    if (pastPackedEnd(unpacker)) return false;
  }
  if (unflushedNearlyFull(unpacker->flushedPos, fields.writePos)) {
    unpacker->writePos = fields.writePos;
    flushWindow(unpacker);
  }
  const uint32_t bitsToCheck = static_cast<uint32_t>(
      stepCheckAbove(unpacker) - static_cast<int32_t>(bitPosition(fields.bits)));
  const uint32_t roomToFlush =
      WindowSize - FlushMargin - ((fields.writePos - unpacker->flushedPos) & WindowMask);
  const uint32_t byBits = bitsToCheck / MainStepBits + 1;
  const uint32_t byRoom = roomToFlush / MaxStepOutput + 1;
  quietSteps = byBits < byRoom ? byBits : byRoom;
  return true;
}

inline void takeMatch(Unpacker* unpacker, LoopFields& fields, uint32_t length, uint32_t distance) {
  recordMatch(unpacker, length, distance);
  fields.unpackedLeft -= static_cast<int32_t>(length);
  fields.writePos = copyInWindow(unpacker->window, fields.writePos, distance, length);
}

// The steps of one entry, until unpackedLeft is below 0 or the data's end is
// passed.
void decodeSteps(Unpacker* unpacker) {
  uint8_t* window = unpacker->window;
  LoopFields fields;
  loadFields(unpacker, fields);
  LoopBits& bits = fields.bits;
  uint32_t quietSteps = 0;
  do {
    if (quietSteps == 0 && !serveStepTop(unpacker, fields, quietSteps)) break;
    --quietSteps;
    // The symbol is looked up in the bits the last step left, while the
    // refill's load runs beside it.
    const uint32_t code = peekCode(bits, &unpacker->mainTable);
    refillBits(bits, unpacker->inputBuffer);
    const uint64_t word = bits.word;
    const uint32_t symbol = takeCode(bits, code);

    if (symbol < RepeatLastMatch) {
      // Literal.
      window[fields.writePos] = static_cast<uint8_t>(symbol);
      fields.writePos = (fields.writePos + 1) & WindowMask;
      --fields.unpackedLeft;
    } else if (symbol >= FirstLongMatch) {
      // The main code took the length slot's extra bits with it.
      uint32_t length = lengthBase[symbol - FirstLongMatch] + MinLongMatch + extraValue(word, code);
      refillBits(bits, unpacker->inputBuffer);
      const uint64_t distanceWord = bits.word;
      const uint32_t distanceCode = peekCode(bits, &unpacker->distanceTable);
      const uint32_t distance =
          distanceBase[takeCode(bits, distanceCode)] + 1 + extraValue(distanceWord, distanceCode);
      length += (distance >= LongerFrom8K) + (distance >= LongerFrom256K);
      takeMatch(unpacker, fields, length, distance);
    } else if (symbol >= FirstShortMatch && symbol < TableChange) {
      const uint32_t slot = symbol - FirstShortMatch;
      const uint32_t distance =
          shortDistanceBase[slot] + 1 + takeNumber(bits, shortDistanceExtraBits[slot]);
      takeMatch(unpacker, fields, ShortMatchLength, distance);
    } else if (symbol >= FirstRecentDistance && symbol < FirstShortMatch) {
      const uint32_t age = symbol - RepeatLastMatch;  // 1 = newest
      const uint32_t distance = unpacker->recentDistances[(unpacker->recentIndex - age) & 3];
      const uint64_t lengthWord = bits.word;
      const uint32_t lengthCode = peekCode(bits, &unpacker->repeatLengthTable);
      uint32_t length = lengthBase[takeCode(bits, lengthCode)] + MinRepeatMatch +
                        extraValue(lengthWord, lengthCode);
      length +=
          (distance >= LongerFrom257) + (distance >= LongerFrom8K) + (distance >= LongerFrom256K);
      takeMatch(unpacker, fields, length, distance);
    } else if (symbol == RepeatLastMatch) {
      takeMatch(unpacker, fields, unpacker->prevLength, unpacker->prevDistance);
    } else {
      storeFields(unpacker, fields);
      readCodeTables(unpacker);
      loadFields(unpacker, fields);
      quietSteps = 0;
    }
  } while (fields.unpackedLeft >= 0);
  storeFields(unpacker, fields);
}

}  // namespace

// ------------------------------------------------------------------ output

namespace {

inline void writeOutput(Unpacker* unpacker, const uint8_t* bytes, uint32_t count) {
  if (count > 0) unpacker->output.write(unpacker->output.state, bytes, static_cast<int32_t>(count));
}

}  // namespace

void flushWindow(Unpacker* unpacker) {
  const uint8_t* window = unpacker->window;
  const uint32_t from = unpacker->flushedPos;
  const uint32_t to = unpacker->writePos;
  if (to >= from) {
    writeOutput(unpacker, window + from, to - from);
  } else {
    writeOutput(unpacker, window + from, WindowSize - from);
    writeOutput(unpacker, window, to);
  }
  unpacker->flushedPos = to;
}

// ------------------------------------------------------------------ entry

UnpackResult unpackEntry(Unpacker* unpacker, const PackedEntry& entry) {
  unpacker->input = entry.input;
  unpacker->output = entry.output;
  unpacker->packedLeft = entry.packedSize;
  resetUnpacker(unpacker, entry.solid);
  refillInput(unpacker, true);
  if (!entry.solid) readCodeTables(unpacker);

  // The count holds size - 1 while the loop runs. A stored size of 2^31 or
  // more reads as negative, so like a size of 0 it runs no step; the
  // subtraction wraps instead of overflowing for the most negative value.
  const int32_t size = static_cast<int32_t>(entry.unpackedSize);
  const bool empty = size < 1;
  unpacker->unpackedLeft = static_cast<int32_t>(static_cast<uint32_t>(size) - 1);
  if (!empty) decodeSteps(unpacker);
  checkTrailingTables(unpacker);
  flushWindow(unpacker);
  // The loop ends a whole entry only once the count is below 0; an entry it
  // stopped early (its packed data ran out) keeps it at 0 or above.
  return unpacker->unpackedLeft < 0 ? UnpackWhole : UnpackShort;
}
