// Building and using canonical Huffman decoding tables. A symbol is decoded
// from one 16-bit peek: the quick table answers for codes of up to QuickBits
// bits, the limit search for longer ones, and both give exactly the symbol and
// length of the search over the limits, for any table, also an over-full,
// incomplete, empty or rebuilt one whose stale entries decide what a pattern
// no code covers decodes to.
#pragma once

#include <cstdint>

#include "unpack/bit_reader.h"
#include "unpack/unpacker.h"

// lengths: one byte per symbol, only the low 4 bits count (0 = not coded).
// Over-full or incomplete sets still build a table; entries of symbols beyond
// the coded count keep what an earlier build left there.
// extraBits: the extra bits each symbol's code is followed by, which the
// entries then carry (see QuickLengthBits); none by default.
void buildHuffmanTable(const uint8_t* lengths, HuffmanTable* table, int32_t n,
                       SymbolExtraBits extraBits = {nullptr, 0, 0});

// The code for a peek whose code is longer than QuickBits: the limit search
// from length QuickBits + 1 on. Same packing as a quick entry.
uint32_t searchLongCode(const HuffmanTable* table, uint32_t peek);

// The code that the next 16 bits of the stream (bit 15 first) start with, as
// an entry of the quick table.
inline uint32_t lookupCode(const HuffmanTable* table, uint32_t peek) {
  const uint32_t quick = table->quick[peek >> (PeekBits - QuickBits)];
  return quick != 0 ? quick : searchLongCode(table, peek);
}

// The bits an entry's code takes together with its symbol's extra bits.
inline uint32_t codeShift(uint32_t code) {
  return code & ((1u << QuickLengthBits) - 1);
}

inline uint32_t codeExtraBits(uint32_t code) {
  return code >> CodeExtraShift;
}

inline uint32_t codeLength(uint32_t code) {
  return codeShift(code) - codeExtraBits(code);
}

inline uint32_t codeSymbol(uint32_t code) {
  return (code >> QuickLengthBits) & ((1u << CodeSymbolBits) - 1);
}

// Decodes one symbol and consumes its code. A bit
// pattern that no code covers still yields an entry of symbols, so the result
// is always below the table's alphabet size.
inline uint32_t decodeSymbol(Unpacker* unpacker, const HuffmanTable* table) {
  const uint32_t code = lookupCode(table, peekBits(unpacker));
  skipBits(unpacker, codeLength(code));
  return codeSymbol(code);
}
