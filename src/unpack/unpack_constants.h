// The decoder's numbers in one place. Most of them are part of the format:
// stored archives were written against this input buffer and these refill
// points (an entry that ends with a table change depends on when a refill
// comes up empty), so they cannot change. An encoder that has to mirror them
// includes this header instead of copying the numbers. Where one number
// follows from others, a static_assert beside it checks the derivation.
#pragma once

#include <cstdint>

#include "unpack/lz_tables.h"

// ------------------------------------------------------------------ window

constexpr uint32_t WindowSize = 1u << 20;  // the unpacker's ring; positions are taken modulo it
constexpr uint32_t WindowMask = WindowSize - 1;

// The most bytes one main-loop step produces: long length slot 27 with its
// five extra bits set (224 + 31 + 3) and both distance corrections; a repeated
// distance gets 224 + 31 + 2 and three corrections, the same.
constexpr uint32_t MaxStepOutput =
    lengthBase[LengthSlots - 1] + (1u << lengthExtraBits[LengthSlots - 1]) - 1 + MinLongMatch + 2;
static_assert(MaxStepOutput == 260);

// The window is flushed before a step when fewer than this many bytes stand
// between writePos and the unflushed bytes: a margin above one step's output,
// so no step overwrites a byte not yet written.
constexpr uint32_t FlushMargin = 270;
static_assert(FlushMargin > MaxStepOutput);

// ------------------------------------------------------------------ alphabets

constexpr int MaxCodeLength = 15;        // longest Huffman code
constexpr uint8_t CodeLengthMask = 0xF;  // only these bits of a stored code length count
static_assert(CodeLengthMask == MaxCodeLength);

constexpr int PreCodeSymbols = 19;         // lengths 0..15 and the run codes 16, 17, 18
constexpr uint32_t PreCodeLengthBits = 4;  // each pre-code length is sent as a 4-bit number
constexpr int MainSymbols = FirstLongMatch + LengthSlots;  // literals, control codes, length slots
static_assert(MainSymbols == 298);
constexpr int DistanceSymbols = DistanceSlots;
constexpr int RepeatLengthSymbols = LengthSlots;
constexpr int AudioSymbols = 257;
constexpr int AudioTableCount = 4;
constexpr int LzTableLength = MainSymbols + DistanceSymbols + RepeatLengthSymbols;
static_assert(LzTableLength == 298 + 48 + 28);
constexpr int SavedLengthCount = AudioTableCount * AudioSymbols;  // the longest table set: 1028
static_assert(SavedLengthCount >= LzTableLength);
constexpr int HuffmanMaxSymbols = MainSymbols;  // the largest alphabet
static_assert(HuffmanMaxSymbols >= AudioSymbols && HuffmanMaxSymbols >= PreCodeSymbols);

// ------------------------------------------------------------------ input buffer

constexpr int InputBufferSize = 8192;
// A refill moves the buffer's last RefillKeep bytes to its front (they hold
// the current byte and what a peek may still look at) and reads behind them.
constexpr int RefillKeep = 32;
constexpr int RefillBytes = InputBufferSize - RefillKeep;  // 8160

// A peek takes 16 bits starting up to 7 bits into the current byte: 3 bytes.
constexpr int PeekBits = 16;
constexpr int PeekBytes = 3;
static_assert((7 + PeekBits + 7) / 8 == PeekBytes);

// How many bytes past the current one the next unread bit lies after `bits`
// more bits, when up to 7 bits of the current byte are already used.
constexpr uint32_t bytesAhead(int bits) {
  return static_cast<uint32_t>((7 + bits) / 8);
}

constexpr int largestOf(const uint8_t* values, int count) {
  int largest = 0;
  for (int i = 0; i < count; ++i) largest = values[i] > largest ? values[i] : largest;
  return largest;
}

constexpr int MaxLengthExtraBits = largestOf(lengthExtraBits, LengthSlots);
constexpr int MaxDistanceExtraBits = largestOf(distanceExtraBits, DistanceSlots);

// The most bits one main-loop step consumes: a long match, that is a main
// symbol, its length bits, a distance slot and its distance bits.
constexpr int MainStepBits =
    MaxCodeLength + MaxLengthExtraBits + MaxCodeLength + MaxDistanceExtraBits;
static_assert(MainStepBits == 51);

// The main loop refills when inputPos is above this at the top of a step. Any
// refill then happens with inputPos in 8160..8191, as the refill's move needs
// (the byte at inputPos is among the kept ones), and one step's bits with the
// peek of its last field stay inside the buffer.
constexpr uint32_t MainRefillAbove = 8162;
static_assert(MainRefillAbove + 1 >= RefillBytes);
static_assert(MainRefillAbove + bytesAhead(MainStepBits) + PeekBytes - 1 < InputBufferSize);

// The table reader refills when inputPos is above HeaderRefillAbove as a table
// header starts (the header with its 19 four-bit pre-code lengths is read
// without further checks) and above LengthRefillAbove before each code length
// (a pre-code symbol and the 7 extra bits of the longest run).
constexpr int TableHeaderBits = 1 + 1 + 2 + PreCodeSymbols * PreCodeLengthBits;
constexpr int CodeLengthStepBits = MaxCodeLength + 7;
constexpr uint32_t HeaderRefillAbove = 8167;
constexpr uint32_t LengthRefillAbove = 8187;
static_assert(TableHeaderBits == 80 && CodeLengthStepBits == 22);
static_assert(HeaderRefillAbove + 1 >= RefillBytes && LengthRefillAbove + 1 >= RefillBytes);
static_assert(HeaderRefillAbove + bytesAhead(TableHeaderBits) + PeekBytes - 1 < InputBufferSize);
static_assert(LengthRefillAbove + bytesAhead(CodeLengthStepBits) < InputBufferSize);
static_assert(LengthRefillAbove + bytesAhead(MaxCodeLength) + PeekBytes - 1 < InputBufferSize);

// At the end of an entry a table change after the last symbol is looked for
// only when at least this many bytes remain from the current one on.
constexpr uint32_t TrailingTableMinBytes = 5;

// ------------------------------------------------------------------ end of the data

// Where the packed data of an entry ends, the decoder stops: once a step would
// start StaleInputMargin bytes or more past the entry's last packed byte it
// produces nothing more, so a stored size far beyond what the data codes (a
// decompression bomb that decodes stale buffer bytes) ends short and fails its
// checksum. Every step of a correct stream starts inside the packed data
// (inputPos below its end at every step top that still produces bytes); the
// margin adds one whole step on top, the byte a step starts in plus the 7 more
// it can reach (bytesAhead(MainStepBits)), so a stream whose writer left off
// the last bytes of its final step still decodes as before. Past the margin at
// most 8 + 7 stale bytes are consumed before the decoder stops.
constexpr int32_t StaleInputMargin = 1 + static_cast<int32_t>(bytesAhead(MainStepBits));
static_assert(StaleInputMargin == 8);
