// Copying a match inside the window. The format defines a match as a copy one
// byte at a time in increasing order, modulo the ring, so that a distance
// shorter than the length repeats the last bytes. Most matches neither wrap
// nor overlap closely; those are copied in 8-byte steps with the same result.
// Nothing is ever written beyond the match: the bytes after it in the ring
// are the oldest history, which later matches may still copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "unpack/unpack_constants.h"

namespace windowcopy {

template <int N>
inline void copyBlock(uint8_t* to, const uint8_t* from) {
  uint8_t block[N];
  std::memcpy(block, from, N);
  std::memcpy(to, block, N);
}

// A forward copy with the source at least 8 bytes behind the destination:
// every block reads only bytes that are final (older history or written by
// an earlier block). The last block may overlap the one before; it rewrites
// the same values.
inline void copyFarBehind(uint8_t* to, const uint8_t* from, uint32_t length) {
  if (length >= 8) {
    uint32_t i = 0;
    for (; i + 8 < length; i += 8) copyBlock<8>(to + i, from + i);
    copyBlock<8>(to + length - 8, from + length - 8);
  } else if (length >= 4) {
    copyBlock<4>(to, from);
    copyBlock<4>(to + length - 4, from + length - 4);
  } else if (length >= 2) {
    copyBlock<2>(to, from);
    copyBlock<2>(to + length - 2, from + length - 2);
  } else if (length == 1) {
    to[0] = from[0];
  }
}

}  // namespace windowcopy

// Copies length bytes to window position `to` from `distance` back, with the
// result of the byte-at-a-time copy; returns the position after the match.
inline uint32_t copyInWindow(uint8_t* window, uint32_t to, uint32_t distance, uint32_t length) {
  uint32_t from = (to - distance) & WindowMask;
  // Fast paths: neither end wraps, so no position needs the modulo.
  if (length <= WindowSize - to && length <= WindowSize - from) {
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
