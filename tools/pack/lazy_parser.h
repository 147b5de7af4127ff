// The parser of the fast levels: at each position the best of the longest
// match the hash chains find, the matches at the four recent distances, the
// repeat of the last match and the nearest length-2 match, judged by the bits
// saved against coding the same bytes as literals under the current tables.
// Greedy takes it; lazy first looks one position further and emits a literal
// when the match found there saves more (that search is kept for the next
// step, so no position is searched twice).
#pragma once

#include <cstdint>

#include "pack/chain_state.h"
#include "pack/hash_chain_finder.h"

namespace tvpack {

struct LazySettings {
  int depth;            // hash-chain steps per search
  uint32_t niceLength;  // a match this long ends the search
  uint32_t lazyBelow;  // lazy: matches shorter than this get a look one position further; 0: greedy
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

  LazySettings settings_;
  HashChainFinder finder_;
  uint64_t nextAt_ = UINT64_MAX;  // the position next_ was found for
  Choice next_;
  // Running sums of literal prices: sums_[i] prices the bytes from sumsFrom_
  // to sumsFrom_ + i under the tables of block header number sumsTables_;
  // restarted when those change or a position leaves the span.
  uint64_t sumsFrom_ = 0;
  uint64_t sumsTables_ = UINT64_MAX;
  uint32_t sumsCount_ = 0;  // entries of sums_ filled
  float sums_[SumSpan + MaxMatchLength + 1];
};

}  // namespace tvpack
