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

// A quick entry holds the symbol shifted left by 8 and the code length in the
// low 8 bits; 0 marks a pattern whose code is longer than QuickBits. With the
// length alone in the low byte (bits 6 and 7 clear), a 64-bit shift by the
// whole entry consumes the code: x86 takes a shift count modulo 64, so the
// decoder's shift needs no mask on its dependency chain.
constexpr int QuickLengthBits = 8;
static_assert(MaxCodeLength < 64);

struct HuffmanTable {
  uint32_t symbolCount;      // n of the last build; decoded indexes at or above it fall back to 0
  uint32_t lengthLimit[16];  // [L]: exclusive bound of codes of length <= L, left-justified, capped
                             // 0xFFFF
  uint32_t lengthStart[16];  // [L]: index in symbols of the first symbol with code length L
  uint32_t symbols[HuffmanMaxSymbols];  // coded symbols by (length, value); entries past the coded
                                        // count keep what an earlier build left there
  uint32_t quick[1 << QuickBits];       // by the first QuickBits bits: symbol and length, or 0
};
