// The unpacker's input side: the entry's packed bytes pass through an 8192-byte
// buffer inside the unpacker record and are read most significant bit first.
// peekBits and skipBits are inline because every decoded symbol uses them; the
// callers refill before the buffer's last 32 bytes, so a peek of three bytes
// never reaches past the buffer (see the thresholds in unpack_constants.h).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "unpack/unpacker.h"

// Start-of-entry reset: the input position always; for a fresh (not solid)
// entry also the window, the match state and the saved code lengths.
void resetUnpacker(Unpacker* unpacker, bool solid);

// Reads up to count packed bytes of the entry, never beyond packedLeft; stops
// early when the stream delivers nothing. Returns the number of bytes placed.
int32_t readPacked(Unpacker* unpacker, uint8_t* destination, int32_t count);

// first: fills the whole buffer. Otherwise moves the last 32 bytes to the
// front and reads behind them; when nothing comes, inputEnd becomes inputPos.
// Either way packedEnd follows the end of the entry's packed bytes.
void refillInput(Unpacker* unpacker, bool first);

// True once the next step would start StaleInputMargin bytes or more past the
// entry's last packed byte: the decoder then produces nothing more.
inline bool pastPackedEnd(const Unpacker* unpacker) {
  return static_cast<int32_t>(unpacker->inputPos) >= unpacker->packedEnd + StaleInputMargin;
}

// The next 16 bits of the stream (bit 15 first), not consumed. Looks at the
// buffer whatever inputEnd says.
inline uint32_t peekBits(const Unpacker* unpacker) {
  const uint8_t* at = unpacker->inputBuffer + unpacker->inputPos;
  const uint32_t bits = (uint32_t{at[0]} << 16) | (uint32_t{at[1]} << 8) | at[2];
  return (bits >> (8 - unpacker->inputBit)) & 0xFFFF;
}

// The eight bytes from at as one big-endian number: with up to 7 bits of the
// first byte used, at least 57 bits of the stream in one load. The caller
// makes sure all eight bytes lie inside the buffer. Both targets (x86 and
// x86-64) are little-endian, so the load is byte-swapped.
static_assert(std::endian::native == std::endian::little);
inline uint64_t peekWord(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof(word));
  return __builtin_bswap64(word);
}

// Consumes n bits, 0..16.
inline void skipBits(Unpacker* unpacker, uint32_t n) {
  unpacker->inputBit += n;
  unpacker->inputPos += unpacker->inputBit >> 3;
  unpacker->inputBit &= 7;
}

// Reads an n-bit number, 1..16, with a peek of its own.
inline uint32_t readNumber(Unpacker* unpacker, uint32_t n) {
  const uint32_t value = peekBits(unpacker) >> (16 - n);
  skipBits(unpacker, n);
  return value;
}
