// Hash-chain match finder; see hash_chain_finder.h.
#include "pack/hash_chain_finder.h"

namespace tvpack {

// The table of heads starts with 2^hashBits zeroed slots; for example, hashBits 16 gives 65536.
HashChainFinder::HashChainFinder(const InputWindow& window, uint32_t chainReach, int hashBits,
                                 uint32_t renumberAbove)
    : window_(window),
      hashBits_(hashBits),
      tags_(renumberAbove),
      heads_(size_t{1} << hashBits, 0),
      chain_(chainReach) {}

// One drop is applied to the heads, the chain links and the near heads alike, so every stored tag
// stays comparable with the tags that tagOf gives afterwards.
void HashChainFinder::renumber(uint64_t position) {
  uint32_t drop = tags_.moveOrigin(position);
  PositionTags::dropTags(heads_, drop);
  PositionTags::dropTags(chain_.all(), drop);
  near_.dropTags(drop);
}

void HashChainFinder::insertUpTo(uint64_t position) {
  const uint64_t received = window_.end();
  // A position is entered only when its four bytes have arrived; with 10 bytes received, end is 7
  // and positions up to 6 are entered, the last one reading bytes 6 to 9.
  const uint64_t end = std::min(position, received >= 3 ? received - 3 : 0);
  if (inserted_ >= end) return;
  if (tags_.needsRenumbering(end)) renumber(inserted_);
  chain_.reach(end - 1);
  // Locals, so the stores of tags do not make the compiler reload them.
  const uint8_t* bytes = window_.at(inserted_);
  uint32_t tag = tags_.tagOf(inserted_);
  uint32_t* heads = heads_.data();
  // Each position links to the previous head of its hash and then becomes the head, so a walk goes
  // newest first.
  for (uint64_t at = inserted_; at < end; ++at, ++bytes, ++tag) {
    near_.insert(bytes, tag, 4);
    uint32_t& head = heads[hash4(bytes, hashBits_)];
    *chain_.at(at) = head;
    head = tag;
  }
  inserted_ = end;
}

MatchCandidate HashChainFinder::longestMatch(uint64_t position, uint32_t limit, int depth,
                                             uint32_t niceLength) const {
  MatchCandidate best{0, 0};
  if (limit < 3) return best;
  const uint8_t* here = window_.at(position);
  const uint32_t current = tags_.tagOf(position);
  // Reaching niceLength with the newest three-byte occurrence ends the search before any chain
  // walk.
  uint32_t distance = near_.tripleDistance(here, current);
  if (distance < LongerFrom8K) {
    uint32_t length = commonLength(here, here - distance, 0, limit);
    if (length >= 3) best = {length, distance};
    if (length >= niceLength) return best;
  }
  // The chains hash four bytes, so a limit of 3 cannot use them.
  if (limit < 4) return best;
  const uint32_t first = load32(here);
  uint32_t tag = heads_[hash4(here, hashBits_)];
  while (depth-- > 0) {
    distance = current - tag;
    if (distance > MaxDistance) break;
    const uint8_t* there = here - distance;
    // Cheap rejections first: the four bytes that end at the length to beat,
    // then the first four (hashes collide).
    uint32_t probe = best.length >= 4 ? best.length - 3 : 0;
    if (load32(there + probe) == load32(here + probe) && load32(there) == first) {
      uint32_t length = commonLength(here, there, 4, limit);
      // A strict comparison keeps the first, nearer candidate among equally long ones.
      if (length > best.length) {
        best = {length, distance};
        if (length >= niceLength || length == limit) break;
      }
    }
    if (distance > chain_.size()) break;  // its link has made room for a newer one
    tag = *chain_.at(position - distance);
  }
  return best;
}

uint32_t HashChainFinder::pairDistance(uint64_t position) const {
  uint32_t distance = near_.pairDistance(window_.at(position), tags_.tagOf(position));
  return distance <= 256 ? distance : 0;
}

}  // namespace tvpack
