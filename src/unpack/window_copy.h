// Copying a match inside the window. The format defines a match as a copy one
// byte at a time in increasing order, modulo the ring, so that a distance
// shorter than the length repeats the last bytes. Most matches neither wrap
// nor overlap closely; those are copied in 8-byte blocks with the same
// result. Nothing after the match changes: the bytes behind it in the ring
// are the oldest history, which later matches may still copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "unpack/unpack_constants.h"

namespace windowcopy {

inline uint64_t load8(const uint8_t* at) {
  uint64_t block;
  std::memcpy(&block, at, sizeof(block));
  return block;
}

inline void store8(uint8_t* at, uint64_t block) {
  std::memcpy(at, &block, sizeof(block));
}

// Sixteen bytes as one block, for saving and putting back the bytes behind a
// short match.
struct Block16 {
  uint8_t bytes[16];
};

inline Block16 load16(const uint8_t* at) {
  Block16 block;
  std::memcpy(&block, at, sizeof(block));
  return block;
}

inline void store16(uint8_t* at, const Block16& block) {
  std::memcpy(at, &block, sizeof(block));
}

// A forward copy with the source at least 8 bytes behind the destination:
// every block reads only bytes that are final (older history or written by an
// earlier block). Matches of up to 16 bytes, most of them, take two whole
// blocks and no branch on their length: the 16 bytes behind the match are
// read first and put back after, so the blocks' overrun changes nothing (32
// bytes of room at both ends). Longer ones go in whole blocks, the last one
// overlapping the one before with the same values (their length of room).
inline void copyFarBehind(uint8_t* to, const uint8_t* from, uint32_t length) {
  if (length <= 16) {
    const Block16 behind = load16(to + length);
    store8(to, load8(from));
    store8(to + 8, load8(from + 8));
    store16(to + length, behind);
    return;
  }
  for (uint32_t i = 0; i + 8 < length; i += 8) store8(to + i, load8(from + i));
  store8(to + length - 8, load8(from + length - 8));
}

}  // namespace windowcopy

// Copies length bytes to window position `to` from `distance` back, with the
// result of the byte-at-a-time copy; returns the position after the match.
inline uint32_t copyInWindow(uint8_t* window, uint32_t to, uint32_t distance, uint32_t length) {
  uint32_t from = (to - distance) & WindowMask;
  // Fast paths: neither end wraps, so no position needs the modulo; for the
  // block copy 32 bytes at both ends lie inside the window.
  const uint32_t reach = length > 16 ? length : 32;
  if (reach <= WindowSize - to && reach <= WindowSize - from) {
    uint8_t* out = window + to;
    const uint8_t* in = window + from;
    if (from < to) {
      const uint32_t behind = to - from;  // the distance modulo the ring
      if (behind >= 8) {
        windowcopy::copyFarBehind(out, in, length);
      } else if (behind == 1) {
        std::memset(out, in[0], length);
      } else {
        for (uint32_t i = 0; i < length; ++i) out[i] = in[i];
      }
    } else if (from > to) {
      // The source lies ahead (a distance near 2^20): each byte is read
      // before the copy reaches it, as memmove does.
      std::memmove(out, in, length);
    }
    // from == to: a distance of 0 or 2^20 leaves every byte as it is.
    return (to + length) & WindowMask;
  }
  // Careful path, around the end of the ring.
  for (uint32_t i = 0; i < length; ++i) {
    window[to] = window[from];
    to = (to + 1) & WindowMask;
    from = (from + 1) & WindowMask;
  }
  return to;
}
