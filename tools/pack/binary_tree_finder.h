// The match finder of the optimal parser: for every position it reports each
// length at which a nearer match stops being the longest, which is what the
// parser needs to price every length. Positions with the same four-byte hash
// form a binary search tree ordered by the bytes that follow them (compared
// up to niceLength bytes), newest at the root; one walk from the root finds
// the matches and re-links the tree with the new position as its root, so a
// search costs about the logarithm of the candidates, not their number.
// Short matches come from the newest three-byte and two-byte occurrences.
//
// The tree order holds only among positions compared over the full
// niceLength bytes, and the walk trusts it (bytes known to match are not
// compared again). A position with fewer bytes received, near the end of an
// entry, is therefore searched without being entered, and entered once the
// next entry's bytes arrive; positions enter in increasing order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pack/input_window.h"
#include "pack/match_tables.h"

namespace tvpack {

class BinaryTreeFinder {
 public:
  BinaryTreeFinder(const InputWindow& window, int depth, uint32_t niceLength,
                   uint32_t renumberAbove = DefaultRenumberAbove);

  // Appends the matches at position (lengths increasing from 2, the nearest
  // for each; a length-2 one within 256 bytes, a length-3 one below 8 KB) and
  // returns how many. The last may run past niceLength, up to the bytes
  // received. Positions are visited in increasing order, each once.
  size_t findMatches(uint64_t position, std::vector<MatchCandidate>& out);
  // Visits position without reporting its matches.
  void skip(uint64_t position);
  // Visits position without entering it, nor any position before it still
  // waiting to be entered: they are never found.
  void leaveOut(uint64_t position) { entered_ = std::max(entered_, position + 1); }

 private:
  static constexpr int HashBits = 18;
  template <bool Enter>
  uint32_t walkTree(uint64_t position, uint32_t lengthLimit, uint32_t longest,
                    std::vector<MatchCandidate>* out);
  void enterUpTo(uint64_t position);
  // Rare, and kept out of the per-position path.
  [[gnu::noinline]] void renumber(uint64_t position);

  const InputWindow& window_;
  int depth_;
  uint32_t niceLength_;
  PositionTags tags_;
  std::vector<uint32_t> heads_;  // four-byte hash -> tag of the root
  PositionRing<2> tree_;         // position -> tags of its two children (smaller, larger)
  NearHeads near_;
  uint64_t entered_ = 0;  // positions below are in the tree
};

}  // namespace tvpack
