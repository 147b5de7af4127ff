// Canonical table build: count the codes of each length, derive each length's
// limit and first index, then place the symbols by (length, value). Codes are
// assigned shortest first and, within a length, in increasing symbol order.
// Last the quick table is filled from the limits, so that it answers exactly
// what the search over the limits would; the entries of both carry the extra
// bits the table was built with.
#include "unpack/huffman_decode.h"

namespace {

// The limit search's index for a peek v whose code has the given length:
// limit[length - 1] <= v, so the subtraction leaves the code's offset among
// the codes of its length. Bit 0 never takes part (the shift is at least 1).
// An index at or beyond the alphabet falls back to the first entry.
uint32_t codeFor(const HuffmanTable* table, uint32_t v, uint32_t length) {
  uint32_t index =
      ((v - table->lengthLimit[length - 1]) >> (PeekBits - length)) + table->lengthStart[length];
  if (index >= table->symbolCount) index = 0;
  const uint32_t symbol = table->symbols[index];
  const SymbolExtraBits& extras = table->extraBits;
  const uint32_t offset = symbol - extras.first;
  const uint32_t extra = offset < extras.count ? extras.bits[offset] : 0;
  return extra << CodeExtraShift | symbol << QuickLengthBits | (length + extra);
}

// For each QuickBits-bit pattern p, the answer of the limit search for the
// peeks starting with p, when its length is at most QuickBits; 0 otherwise.
// The limits of those lengths are multiples of 2^(16 - QuickBits) (a capped
// limit of 0xFFFF lies above every peek, since bit 0 of a peek is cleared
// before the search), so the length and the index depend only on p. Codes of
// length L cover the patterns from limit[L - 1] to limit[L], each code
// 2^(QuickBits - L) of them.
void fillQuickTable(HuffmanTable* table) {
  constexpr uint32_t Patterns = 1u << QuickBits;
  constexpr uint32_t Shift = PeekBits - QuickBits;
  uint32_t pattern = 0;
  for (uint32_t length = 1; length <= QuickBits; ++length) {
    const uint32_t limit = table->lengthLimit[length];
    const uint32_t end = limit >= 0xFFFF ? Patterns : limit >> Shift;
    const uint32_t span = 1u << (QuickBits - length);
    for (; pattern < end; pattern += span) {
      const uint32_t code = codeFor(table, pattern << Shift, length);
      for (uint32_t i = 0; i < span; ++i) table->quick[pattern + i] = code;
    }
  }
  for (; pattern < Patterns; ++pattern) table->quick[pattern] = 0;
}

}  // namespace

void buildHuffmanTable(const uint8_t* lengths, HuffmanTable* table, int32_t n,
                       SymbolExtraBits extraBits) {
  uint32_t count[MaxCodeLength + 1] = {};
  for (int32_t i = 0; i < n; ++i) ++count[lengths[i] & CodeLengthMask];
  count[0] = 0;

  table->lengthLimit[0] = 0;
  table->lengthStart[0] = 0;
  // code is the first code value of the next length. It stays below
  // n * 2^15 for any n up to the largest alphabet, so the shift cannot overflow.
  uint32_t code = 0;
  for (int length = 1; length <= MaxCodeLength; ++length) {
    code = (code + count[length]) * 2;
    const uint32_t limit = code << (MaxCodeLength - length);
    table->lengthLimit[length] = limit < 0xFFFF ? limit : 0xFFFF;
    table->lengthStart[length] = table->lengthStart[length - 1] + count[length - 1];
  }

  uint32_t next[MaxCodeLength + 1];
  for (int length = 0; length <= MaxCodeLength; ++length) next[length] = table->lengthStart[length];
  for (int32_t i = 0; i < n; ++i) {
    const int length = lengths[i] & CodeLengthMask;
    if (length != 0) table->symbols[next[length]++] = static_cast<uint32_t>(i);
  }
  table->symbolCount = static_cast<uint32_t>(n);
  table->extraBits = extraBits;
  fillQuickTable(table);
}

uint32_t searchLongCode(const HuffmanTable* table, uint32_t peek) {
  // Clearing bit 0 puts a limit capped at 0xFFFF above every value, so an
  // all-ones code decodes at its own length. The smallest length with
  // v < limit[length] wins; limit[15] is never consulted.
  const uint32_t v = peek & 0xFFFE;
  uint32_t length = QuickBits + 1;
  while (length < MaxCodeLength && v >= table->lengthLimit[length]) ++length;
  return codeFor(table, v, length);
}
