// Tables the match finders share. Positions are stored as 32-bit tags: a
// position's tag is its distance from an origin plus 2^20 + 1, so an empty
// entry (tag 0) lies beyond the window from every position and needs no test
// of its own. On long inputs the origin moves now and then and every stored
// tag drops by the same amount, so tags never overflow.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pack/symbol_coder.h"

namespace tvpack {

struct MatchCandidate {
  uint32_t length;
  uint32_t distance;
};

// Tags move down before they reach this; tests lower it to see renumbering.
constexpr uint32_t DefaultRenumberAbove = 0xC0000000u;

class PositionTags {
 public:
  explicit PositionTags(uint32_t renumberAbove) : renumberAbove_(renumberAbove) {}

  // Valid for positions from 2^20 before the origin on.
  uint32_t tagOf(uint64_t position) const {
    return static_cast<uint32_t>(position - origin_) + MaxDistance + 1;
  }
  bool needsRenumbering(uint64_t position) const { return tagOf(position) >= renumberAbove_; }
  // Makes position the origin; returns how far every stored tag must drop.
  uint32_t moveOrigin(uint64_t position) {
    uint32_t drop = static_cast<uint32_t>(position - origin_);
    origin_ = position;
    return drop;
  }
  // Tags of positions that fall out of the window become 0.
  static void dropTags(std::span<uint32_t> tags, uint32_t drop) {
    for (uint32_t& tag : tags) tag = tag > drop ? tag - drop : 0;
  }

 private:
  uint32_t renumberAbove_;
  uint64_t origin_ = 0;
};

// `width` tags per position modulo 2^20. Until positions reach 2^20 the table
// holds just enough entries, doubling as they grow (every entry keeps its
// index), so a short chain costs little to set up.
class PositionRing {
 public:
  explicit PositionRing(uint32_t width) : width_(width), slots_(width * 4096, 0) {}
  void reach(uint64_t position) {
    while (position >= slots_.size() / width_ && slots_.size() < size_t{width_} * MaxDistance) {
      slots_.resize(slots_.size() * 2, 0);
    }
  }
  // The first of position's tags; position must have been reached.
  uint32_t* at(uint64_t position) {
    return slots_.data() + (position & (MaxDistance - 1)) * width_;
  }
  const uint32_t* at(uint64_t position) const {
    return slots_.data() + (position & (MaxDistance - 1)) * width_;
  }
  std::span<uint32_t> all() { return slots_; }

 private:
  uint32_t width_;
  std::vector<uint32_t> slots_;
};

// The newest position of every two-byte pair (a length-2 match reaches at most
// 256 bytes back) and of every three-byte hash (a length-3 match is coded only
// below 8 KB back), for the short matches a four-byte hash does not see.
class NearHeads {
 public:
  NearHeads() : pairs_(1u << 16, 0), triples_(1u << TripleBits, 0) {}

  // Distances (possibly beyond the window: check them) of the newest earlier
  // pair and triple of the bytes at p, given p's tag; p needs 2 and 3 bytes.
  uint32_t pairDistance(const uint8_t* p, uint32_t tag) const { return tag - pairs_[pairOf(p)]; }
  uint32_t tripleDistance(const uint8_t* p, uint32_t tag) const {
    return tag - triples_[tripleOf(p)];
  }
  // Enters p's pair and, with 3 bytes available, its triple.
  void insert(const uint8_t* p, uint32_t tag, uint32_t available) {
    pairs_[pairOf(p)] = tag;
    if (available >= 3) triples_[tripleOf(p)] = tag;
  }
  void dropTags(uint32_t drop) {
    PositionTags::dropTags(pairs_, drop);
    PositionTags::dropTags(triples_, drop);
  }

 private:
  static constexpr int TripleBits = 14;
  static uint32_t pairOf(const uint8_t* p) { return p[0] | (p[1] << 8); }
  static uint32_t tripleOf(const uint8_t* p) {
    uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - TripleBits);
  }

  std::vector<uint32_t> pairs_;
  std::vector<uint32_t> triples_;
};

// Hash of the four bytes at p in `bits` bits.
inline uint32_t hash4(const uint8_t* p, int bits) {
  uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return (v * 2654435761u) >> (32 - bits);
}

}  // namespace tvpack
