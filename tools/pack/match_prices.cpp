// Price tables of the match forms; see match_prices.h.
#include "pack/match_prices.h"

#include <algorithm>

namespace tvpack {

// Each entry folds a symbol's price together with the extra bits its slot carries, so a parser
// prices any length or distance value with a single lookup.
MatchPrices::MatchPrices(const SymbolPrices& prices) {
  std::copy(prices.main, prices.main + 256, literal);
  repeatLast = prices.main[RepeatLastMatch];
  for (int age = 1; age <= 4; ++age) recent[age - 1] = prices.main[FirstRecentDistance + age - 1];
  for (uint32_t value = 0; value < 256; ++value) {
    int slot = lengthSlot(value);
    // All values of one slot cost the same: the slot's symbol plus its fixed count of extra bits.
    longLength[value] = prices.main[FirstLongMatch + slot] + lengthExtraBits[slot];
    repeatLength[value] = prices.repeatLength[slot] + lengthExtraBits[slot];
    int shortSlot = shortDistanceSlot(value);
    shortDistance[value] =
        prices.main[FirstShortMatch + shortSlot] + shortDistanceExtraBits[shortSlot];
  }
  for (int slot = 0; slot < DistanceSymbols; ++slot) {
    distanceSlot[slot] = prices.distance[slot] + distanceExtraBits[slot];
  }
}

}  // namespace tvpack
