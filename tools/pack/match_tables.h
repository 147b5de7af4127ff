// Tables the match finders share. Positions are stored as 32-bit tags: a
// position's tag is its distance from an origin plus 2^20 + 1, so an empty
// entry (tag 0) lies beyond the window from every position and needs no test
// of its own. On long inputs the origin moves now and then and every stored
// tag drops by the same amount, so tags never overflow.
#pragma once

#include <algorithm>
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

// Width tags per position modulo the ring's size (a power of two up to
// 2^20). Until positions reach that size the table holds just enough entries,
// doubling as they grow (every entry keeps its index), so a short chain costs
// little to set up.
template <uint32_t Width>
class PositionRing {
 public:
  explicit PositionRing(uint32_t size = MaxDistance)
      : mask_(size - 1), slots_(Width * std::min(FirstEntries, size), 0) {}
  uint32_t size() const { return mask_ + 1; }
  void reach(uint64_t position) {
    if (position >= reached_) grow(position);
  }
  // The first of position's tags; position must have been reached.
  uint32_t* at(uint64_t position) { return &slots_[(position & mask_) * Width]; }
  const uint32_t* at(uint64_t position) const { return &slots_[(position & mask_) * Width]; }
  std::span<uint32_t> all() { return slots_; }

 private:
  static constexpr uint32_t FirstEntries = 4096;
  // Rare, and kept out of the per-position path.
  [[gnu::noinline]] void grow(uint64_t position) {
    uint64_t entries = slots_.size() / Width;
    while (position >= entries && entries < size()) entries *= 2;
    slots_.resize(entries * Width, 0);
    reached_ = entries < size() ? entries : UINT64_MAX;
  }

  uint32_t mask_;
  std::vector<uint32_t> slots_;
  uint64_t reached_ = std::min(FirstEntries, size());  // positions below have their entries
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
