// The parser of the fast levels: at each position the best of the longest
// match the hash chains find, the matches at the four recent distances, the
// repeat of the last match and the nearest length-2 match, judged by the bits
// saved against coding the same bytes as literals under the current tables.
// Greedy takes it; lazy first looks one position further and emits a literal
// when the match found there saves more (that search is kept for the next
// step, so no position is searched twice). Where searches keep failing they
// thin out (miss_streak.h).
//
// What makes these levels fast is mostly the memory they touch: chains that
// link positions up to 64 or 128 KB apart (far matches are still found
// through the newest position of a hash) keep the walks in the processor's
// cache.
#pragma once

#include <cstdint>

#include "pack/chain_state.h"
#include "pack/hash_chain_finder.h"
#include "pack/match_prices.h"
#include "pack/miss_streak.h"

namespace tvpack {

struct LazySettings {
  int depth;            // hash-chain steps per search
  uint32_t niceLength;  // a match this long ends the search
  uint32_t lazyBelow;   // matches shorter than this get a look one position further; 0: greedy
  uint32_t chainReach;  // how far back chains link positions (a power of two)
  int hashBits;         // the table of chain heads has 2^hashBits entries
};

class LazyParser : public Parser {
 public:
  LazyParser(const InputWindow& window, const LazySettings& settings);
  void parse(ChainState& chain, uint64_t until) override;

 private:
  struct Choice {
    uint32_t length = 0;  // 0: a literal
    uint32_t distance = 0;
    float gain = 0;  // bits saved against literals
  };
  static constexpr uint32_t SumSpan = 16384;

  Choice bestChoice(const ChainState& chain, uint64_t position, uint32_t limit);
  float literalBits(const ChainState& chain, uint64_t position, uint32_t length);
  void updatePrices(const ChainState& chain);

  LazySettings settings_;
  HashChainFinder finder_;
  MatchPrices prices_;
  uint64_t pricesTables_ = 0;  // number of table headers written when prices_ was made
  MissStreak misses_;
  uint64_t nextAt_ = UINT64_MAX;  // the position next_ was found for
  Choice next_;
  // Running sums of literal prices: sums_[i] prices the bytes from sumsFrom_
  // to sumsFrom_ + i; restarted when the prices change or a position leaves
  // the span.
  uint64_t sumsFrom_ = UINT64_MAX;
  uint32_t sumsCount_ = 0;  // entries of sums_ filled
  float sums_[SumSpan + MaxMatchLength + 1];
};

}  // namespace tvpack
