// Bit prices of every form a literal or match can take, from the prices of
// the symbols under a set of tables, so a parser prices a candidate with a
// few table lookups instead of coding it.
#pragma once

#include <cstdint>

#include "pack/block_coder.h"
#include "pack/symbol_coder.h"

namespace tvpack {

struct MatchPrices {
  explicit MatchPrices(const SymbolPrices& prices);

  // A long match; the length must fit the distance's range (longMatchFits).
  float longMatch(uint32_t length, uint32_t distance) const {
    return distanceSlot[tvpack::distanceSlot(distance - 1)] +
           longLength[length - MinLongMatch - longCorrection(distance)];
  }
  // A match at the recent distance of this age (1..4); the length must fit (repeatMatchFits).
  float recentMatch(int age, uint32_t length, uint32_t distance) const {
    return recent[age - 1] + repeatLength[length - MinRepeatMatch - repeatCorrection(distance)];
  }
  // A length-2 match up to 256 bytes back.
  float shortMatch(uint32_t distance) const { return shortDistance[distance - 1]; }

  float literal[256];
  float repeatLast;                     // symbol 256: the last match again
  float recent[4];                      // symbols 257..260, by age
  float repeatLength[256];              // length value at a recent distance: slot and extra bits
  float longLength[256];                // length value of a long match: main symbol and extra bits
  float distanceSlot[DistanceSymbols];  // slot and extra bits
  float shortDistance[256];  // length-2 match by distance - 1: main symbol and extra bits
};

}  // namespace tvpack
