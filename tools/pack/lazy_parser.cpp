// Greedy and lazy parsing; see lazy_parser.h.
#include "pack/lazy_parser.h"

#include <algorithm>

namespace tvpack {
LazyParser::LazyParser(const InputWindow& window, const LazySettings& settings)
    : settings_(settings),
      finder_(window, settings.chainReach, settings.hashBits),
      prices_(BlockCoder::initialPrices()) {}

void LazyParser::updatePrices(const ChainState& chain) {
  const uint64_t tables = chain.blocks.counts().headers;
  if (tables == pricesTables_) return;
  pricesTables_ = tables;
  prices_ = MatchPrices(chain.blocks.prices());
  sumsFrom_ = UINT64_MAX;
}

float LazyParser::literalBits(const ChainState& chain, uint64_t position, uint32_t length) {
  if (position < sumsFrom_ || position - sumsFrom_ > SumSpan) {
    sumsFrom_ = position;
    sums_[0] = 0;
    sumsCount_ = 1;
  }
  const uint32_t from = static_cast<uint32_t>(position - sumsFrom_);
  const uint8_t* bytes = chain.window.at(sumsFrom_);
  // The running sum stays in a register: no reload of the value just stored.
  float sum = sums_[sumsCount_ - 1];
  for (; sumsCount_ <= from + length; ++sumsCount_) {
    sum += prices_.literal[bytes[sumsCount_ - 1]];
    sums_[sumsCount_] = sum;
  }
  return sums_[from + length] - sums_[from];
}

// Every candidate is priced in the form the coder will give it, except a long
// match at a recent distance (coded, more cheaply, as a recent one; that form
// is weighed on its own).
LazyParser::Choice LazyParser::bestChoice(const ChainState& chain, uint64_t position,
                                          uint32_t limit) {
  Choice best;
  if (limit < ShortMatchLength) return best;
  const MatchState& state = chain.state;
  auto consider = [&](uint32_t length, uint32_t distance, float bits) {
    float gain = literalBits(chain, position, length) - bits;
    if (gain > best.gain) best = {length, distance, gain};
  };
  const uint8_t* here = chain.window.at(position);
  for (int age = 1; age <= 4; ++age) {
    const uint32_t distance = state.recentDistance(age);
    if (distance == 0 || distance > position) continue;
    const uint8_t* there = here - distance;
    if (there[0] != here[0] || there[1] != here[1]) continue;
    bool seen = false;  // the coder uses the newest age holding a distance
    for (int newer = 1; newer < age; ++newer) seen |= state.recentDistance(newer) == distance;
    if (seen) continue;
    const uint32_t length = commonLength(here, there, ShortMatchLength, limit);
    if (distance == state.prevDistance && state.prevLength <= length) {
      consider(state.prevLength, distance, prices_.repeatLast);
    }
    const uint32_t longest = std::min(length, MinRepeatMatch + repeatCorrection(distance) + 255);
    if (repeatMatchFits(longest, distance)) {
      consider(longest, distance, prices_.recentMatch(age, longest, distance));
    }
  }
  const MatchCandidate found =
      finder_.longestMatch(position, limit, settings_.depth, settings_.niceLength);
  if (found.length != 0) {
    const uint32_t length =
        std::min(found.length, MinLongMatch + longCorrection(found.distance) + 255);
    if (longMatchFits(length, found.distance)) {
      consider(length, found.distance, prices_.longMatch(length, found.distance));
    }
  }
  const uint32_t pair = finder_.pairDistance(position);
  if (pair != 0) consider(ShortMatchLength, pair, prices_.shortMatch(pair));
  return best;
}

void LazyParser::parse(ChainState& chain, uint64_t until) {
  while (chain.position < until) {
    const uint64_t position = chain.position;
    updatePrices(chain);
    finder_.insertUpTo(position);
    const uint32_t limit = chain.window.available(position);
    Choice choice = nextAt_ == position ? next_ : bestChoice(chain, position, limit);
    const uint32_t passOver = misses_.afterSearch(choice.length != 0);
    if (choice.length != 0 && choice.length < settings_.lazyBelow && limit > choice.length) {
      finder_.insertUpTo(position + 1);
      // A literal leaves the match state as it is, so this stays valid for the next step.
      next_ = bestChoice(chain, position + 1, limit - 1);
      nextAt_ = position + 1;
      if (next_.gain > choice.gain) choice.length = 0;
    }
    if (choice.length == 0) {
      chain.emitLiteral();
      // Positions passed over are still entered, so a second copy of such
      // data is found.
      const uint64_t end = std::min(until, chain.position + passOver);
      while (chain.position < end) chain.emitLiteral();
    } else {
      chain.emitMatch(choice.length, choice.distance);
    }
  }
}

}  // namespace tvpack
