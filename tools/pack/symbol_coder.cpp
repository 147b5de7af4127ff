// Slot lookups and the choice of symbol for a match; see symbol_coder.h.
#include "pack/symbol_coder.h"

#include <bit>

namespace tvpack {

// For values 8..255, top is the highest set bit, and the two bits below it pick one of four slots.
// Example: 20 (10100) has top 4, so slot 8 + 4 + 1 = 13; 255 gives slot 27.
int lengthSlot(uint32_t value) {
  // Slots 0..7 hold one value each; from 8 on, four slots per doubling.
  if (value < 8) return static_cast<int>(value);
  int top = std::bit_width(value) - 1;  // 3..7
  return 8 + (top - 3) * 4 + static_cast<int>((value >> (top - 2)) & 3);
}

int shortDistanceSlot(uint32_t value) {
  int slot = ShortDistanceSlots - 1;
  while (value < shortDistanceBase[slot]) --slot;
  return slot;
}

// The forms are tried in this order: repeat of the last match, the recent distances from newest to
// oldest, a short match, then a long match. The first form that fits is returned.
bool codeMatch(const MatchState& state, uint32_t length, uint32_t distance, CodedSymbol* out) {
  if (distance == 0 || distance > MaxDistance || length < ShortMatchLength) return false;
  if (length == state.prevLength && distance == state.prevDistance) {
    *out = {static_cast<uint16_t>(RepeatLastMatch), 0, 0, 0, 0, 0, 0};
    return true;
  }
  if (repeatMatchFits(length, distance)) {
    for (int age = 1; age <= 4; ++age) {
      if (state.recentDistance(age) != distance) continue;
      uint32_t value = length - MinRepeatMatch - repeatCorrection(distance);
      int slot = lengthSlot(value);
      *out = {static_cast<uint16_t>(FirstRecentDistance + age - 1),
              static_cast<uint8_t>(slot),
              lengthExtraBits[slot],
              0,
              0,
              static_cast<uint16_t>(value - lengthBase[slot]),
              0};
      return true;
    }
  }
  // Short matches code distance - 1, so distances 1..256 become values 0..255.
  if (length == ShortMatchLength && distance <= 256) {
    int slot = shortDistanceSlot(distance - 1);
    *out = {static_cast<uint16_t>(FirstShortMatch + slot), 0, 0, shortDistanceExtraBits[slot], 0, 0,
            distance - 1 - shortDistanceBase[slot]};
    return true;
  }
  if (!longMatchFits(length, distance)) return false;
  // The length is stored less the minimum and less the one or two bytes the distance adds, so the
  // extra bits hold only what the slot's base leaves.
  uint32_t value = length - MinLongMatch - longCorrection(distance);
  int slot = lengthSlot(value);
  int dslot = distanceSlot(distance - 1);
  *out = {static_cast<uint16_t>(FirstLongMatch + slot),
          static_cast<uint8_t>(dslot),
          lengthExtraBits[slot],
          distanceExtraBits[dslot],
          0,
          static_cast<uint16_t>(value - lengthBase[slot]),
          distance - 1 - distanceBase[dslot]};
  return true;
}

}  // namespace tvpack
