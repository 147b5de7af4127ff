// The bytes a chain's parser and match finders look at: the last 2^20 bytes
// before the parse position (as far back as a match may reach) and the bytes
// received but not parsed yet. Positions count from 0 at the chain's first
// byte; older bytes are dropped as new ones arrive, so memory stays bounded
// whatever the size of the input.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pack/symbol_coder.h"

namespace tvpack {

class InputWindow {
 public:
  InputWindow();

  // Appends bytes; bytes more than 2^20 + 260 before keepFrom may be dropped
  // to make room. The finders enter positions up to 260 bytes (the longest
  // match) behind the parse position, which is what keepFrom is.
  void append(const uint8_t* bytes, size_t count, uint64_t keepFrom);
  uint64_t end() const { return base_ + bytes_.size(); }
  const uint8_t* at(uint64_t position) const { return bytes_.data() + (position - base_); }
  // The longest match that fits in the bytes received from position on.
  uint32_t available(uint64_t position) const {
    return static_cast<uint32_t>(std::min<uint64_t>(MaxMatchLength, end() - position));
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t base_ = 0;  // position of bytes_[0]
};

inline uint64_t load64(const uint8_t* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

inline uint32_t load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Length of the common prefix of a and b, known to be at least `from`, up to
// limit; eight bytes are compared at a time, none beyond limit is read.
inline uint32_t commonLength(const uint8_t* a, const uint8_t* b, uint32_t from, uint32_t limit) {
  uint32_t length = from;
  while (length + 8 <= limit) {
    uint64_t differ = load64(a + length) ^ load64(b + length);
    if (differ != 0) {
      int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                           : std::countl_zero(differ);
      return length + static_cast<uint32_t>(bit) / 8;
    }
    length += 8;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

}  // namespace tvpack
