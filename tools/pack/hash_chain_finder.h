// The match finder of the greedy and lazy parsers: hash chains over four-byte
// prefixes, walked newest first for a bounded number of steps, plus the
// newest three-byte and two-byte occurrences for the short matches that only
// pay close by. The head of a chain may lie anywhere in the 2^20-byte window;
// the links reach back a chosen distance, which bounds the memory a walk
// touches. Each search reports the longest match it meets, so a walk can
// stop at the first one that is long enough.
#pragma once

#include <cstdint>
#include <vector>

#include "pack/input_window.h"
#include "pack/match_tables.h"

namespace tvpack {

class HashChainFinder {
 public:
  // Chains link positions up to chainReach (a power of two) apart; the table
  // of heads has 2^hashBits entries.
  HashChainFinder(const InputWindow& window, uint32_t chainReach, int hashBits,
                  uint32_t renumberAbove = DefaultRenumberAbove);

  // Enters, in order, every position below `position` that has four bytes
  // received; the others wait for more input.
  void insertUpTo(uint64_t position);
  // The longest match of at least 3 bytes (up to limit) met within `depth`
  // chain steps, the walk ending at one of niceLength bytes; the nearest of
  // equally long ones. Length 0 when none. Positions before it must be entered.
  MatchCandidate longestMatch(uint64_t position, uint32_t limit, int depth,
                              uint32_t niceLength) const;
  // Distance of the newest earlier occurrence of the two bytes at position if
  // it lies within 256 bytes, else 0. Needs two bytes from position on.
  uint32_t pairDistance(uint64_t position) const;

 private:
  // Rare, and kept out of the per-position path.
  [[gnu::noinline]] void renumber(uint64_t position);

  const InputWindow& window_;
  int hashBits_;
  PositionTags tags_;
  std::vector<uint32_t> heads_;  // four-byte hash -> newest tag
  PositionRing<1> chain_;        // position -> tag of the previous position of its hash
  NearHeads near_;
  uint64_t inserted_ = 0;  // positions below are entered
};

}  // namespace tvpack
