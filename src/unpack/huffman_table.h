// A canonical Huffman decoding table. The limits of each code length,
// left-justified to 16 bits, define the code: a symbol's length is the
// shortest whose limit lies above the next 16 bits, its index one subtraction
// away. The quick table caches that answer for the first QuickBits bits, so
// the common short codes take one lookup instead of a search over the limits;
// it is rebuilt with the rest of the table and holds nothing of its own.
#pragma once

#include <cstdint>

#include "unpack/unpack_constants.h"

// Width of the quick table's index: codes up to this length are found by one
// lookup, longer ones by the limit search from length QuickBits + 1 on.
constexpr int QuickBits = 10;
static_assert(QuickBits < MaxCodeLength);

// A quick entry holds, from the low bits up: the bits its code takes together
// with the extra bits that follow its symbol (at most 15 + 16, so bits 6 and 7
// are clear), the symbol, and the number of those extra bits; 0 marks a
// pattern whose code is longer than QuickBits. A 64-bit shift by the whole
// entry consumes the code and its extra bits at once: x86 takes a shift count
// modulo 64, so the decoder's shift needs no mask on its dependency chain, and
// a match's length or distance slot needs no lookup of its extra-bit count
// before the next code can be peeked.
constexpr int QuickLengthBits = 8;
constexpr int CodeSymbolBits = 9;
constexpr int CodeExtraShift = QuickLengthBits + CodeSymbolBits;
static_assert(HuffmanMaxSymbols <= 1 << CodeSymbolBits);
static_assert(MaxCodeLength + MaxDistanceExtraBits < 64 &&
              MaxLengthExtraBits <= MaxDistanceExtraBits);

// The extra bits that follow a table's symbols in the stream: symbol s from
// `first` on is followed by bits[s - first] of them (for `count` symbols),
// every other symbol by none. A table without them has count 0.
struct SymbolExtraBits {
  const uint8_t* bits;
  uint32_t first;
  uint32_t count;
};

struct HuffmanTable {
  uint32_t symbolCount;      // n of the last build; decoded indexes at or above it fall back to 0
  uint32_t lengthLimit[16];  // [L]: exclusive bound of codes of length <= L, left-justified, capped
                             // 0xFFFF
  uint32_t lengthStart[16];  // [L]: index in symbols of the first symbol with code length L
  uint32_t symbols[HuffmanMaxSymbols];  // coded symbols by (length, value); entries past the coded
                                        // count keep what an earlier build left there
  uint32_t quick[1 << QuickBits];       // by the first QuickBits bits: an entry as above, or 0
  SymbolExtraBits extraBits;            // of the last build; its entries carry them
};
