// Where the searches for matches keep finding nothing, as in data packed
// already, they stop paying for themselves: after a run of misses each
// further miss passes over more positions unsearched, and the first match
// found brings back a search at every position. Data that compresses rarely
// goes that long without a match.
#pragma once

#include <cstdint>

namespace tvpack {

class MissStreak {
 public:
  // Counts one search; returns how many positions to pass over after it.
  uint32_t afterSearch(bool found) {
    misses_ = found ? 0 : misses_ + 1;
    return misses_ > Tolerated ? (misses_ - Tolerated) >> Growth : 0;
  }

 private:
  static constexpr uint32_t Tolerated = 32;  // misses in a row before any position is passed over
  static constexpr int Growth = 4;           // one more position passed over every 16 misses

  uint32_t misses_ = 0;
};

}  // namespace tvpack
