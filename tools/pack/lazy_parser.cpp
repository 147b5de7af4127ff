// Greedy and lazy parsing; see lazy_parser.h.
#include "pack/lazy_parser.h"

#include <algorithm>

namespace tvpack {

LazyParser::LazyParser(const InputWindow& window, const LazySettings& settings)
    : settings_(settings), finder_(window) {}

float LazyParser::literalBits(const ChainState& chain, uint64_t position, uint32_t length) {
  const uint64_t tables = chain.blocks.counts().headers;
  if (tables != sumsTables_ || position < sumsFrom_ || position - sumsFrom_ > SumSpan) {
    sumsTables_ = tables;
    sumsFrom_ = position;
    sums_[0] = 0;
    sumsCount_ = 1;
  }
  const uint32_t from = static_cast<uint32_t>(position - sumsFrom_);
  const float* prices = chain.blocks.prices().main;
  const uint8_t* bytes = chain.window.at(sumsFrom_);
  for (; sumsCount_ <= from + length; ++sumsCount_) {
    sums_[sumsCount_] = sums_[sumsCount_ - 1] + prices[bytes[sumsCount_ - 1]];
  }
  return sums_[from + length] - sums_[from];
}

LazyParser::Choice LazyParser::bestChoice(const ChainState& chain, uint64_t position,
                                          uint32_t limit) {
  Choice best;
  if (limit < ShortMatchLength) return best;
  const MatchState& state = chain.state;
  const SymbolPrices& prices = chain.blocks.prices();
  auto consider = [&](uint32_t length, uint32_t distance) {
    CodedSymbol symbol;
    if (!codeMatch(state, length, distance, &symbol)) return;
    float gain = literalBits(chain, position, length) - symbolBits(prices, symbol);
    if (gain > best.gain) best = {length, distance, gain};
  };
  const uint8_t* here = chain.window.at(position);
  for (int age = 1; age <= 4; ++age) {
    uint32_t distance = state.recentDistance(age);
    if (distance == 0 || distance > position) continue;
    uint32_t length = commonLength(here, here - distance, 0, limit);
    if (length < ShortMatchLength) continue;
    if (distance == state.prevDistance && state.prevLength <= length) {
      consider(state.prevLength, distance);
    }
    consider(std::min(length, MinRepeatMatch + repeatCorrection(distance) + 255), distance);
  }
  MatchCandidate found =
      finder_.longestMatch(position, limit, settings_.depth, settings_.niceLength);
  if (found.length != 0) {
    consider(std::min(found.length, MinLongMatch + longCorrection(found.distance) + 255),
             found.distance);
  }
  uint32_t pair = finder_.pairDistance(position);
  if (pair != 0) consider(ShortMatchLength, pair);
  return best;
}

void LazyParser::parse(ChainState& chain, uint64_t until) {
  while (chain.position < until) {
    const uint64_t position = chain.position;
    finder_.insertUpTo(position);
    const uint32_t limit = chain.window.available(position);
    Choice choice = nextAt_ == position ? next_ : bestChoice(chain, position, limit);
    if (choice.length != 0 && choice.length < settings_.lazyBelow && limit > choice.length) {
      finder_.insertUpTo(position + 1);
      // A literal leaves the match state as it is, so this stays valid for the next step.
      next_ = bestChoice(chain, position + 1, limit - 1);
      nextAt_ = position + 1;
      if (next_.gain > choice.gain) choice.length = 0;
    }
    if (choice.length == 0) {
      chain.emitLiteral();
    } else {
      chain.emitMatch(choice.length, choice.distance);
    }
  }
}

}  // namespace tvpack
