// The parser of the top levels: the cheapest path, in bits, through a chunk
// of positions, over every literal, every length of every match the binary
// tree finds (with the nearest distance for that length), every length at the
// recent distances of the path's own match state, the repeat of its last
// match and the nearest length-2 match.
//
// The matches of a chunk are found once and kept, and the path is searched
// over them in passes: each pass prices the symbols with the tables the
// previous pass's symbols would get, the first with those of the block
// written last or, before the first block, with those the previous chunk's
// path would get. The first chunk of a chain, having nothing before it, gets
// one pass more, so its prices come from its own statistics rather than from
// guesses. The last pass's path is emitted.
#pragma once

#include <cstdint>
#include <vector>

#include "pack/binary_tree_finder.h"
#include "pack/chain_state.h"
#include "pack/match_prices.h"
#include "pack/miss_streak.h"

namespace tvpack {

struct OptimalSettings {
  int depth;            // tree steps per search
  uint32_t niceLength;  // a match this long is taken as it is; the tree compares this many bytes
  int passes;           // paths searched per chunk (one more on a chain's first chunk)
};

class OptimalParser : public Parser {
 public:
  OptimalParser(const InputWindow& window, const OptimalSettings& settings);
  void parse(ChainState& chain, uint64_t until) override;

 private:
  // The cheapest known way to a node of the path search.
  struct Arrival {
    float price;      // bits from the stretch's start
    uint32_t from;    // node it comes from
    uint32_t length;  // 0: a literal
    uint32_t distance;
  };

  uint32_t collectMatches(uint64_t start, uint32_t count);
  void findPath(const ChainState& chain, uint64_t start, uint32_t count, const MatchPrices& prices);
  uint32_t findStretch(uint64_t start, uint32_t first, uint32_t count, MatchState& state,
                       const MatchPrices& prices);
  SymbolStats pathStats(uint64_t start, MatchState state) const;

  OptimalSettings settings_;
  const InputWindow& window_;
  BinaryTreeFinder finder_;
  uint64_t visited_ = 0;  // positions below have been shown to the finder
  MissStreak misses_;
  // The matches of the chunk's position i are matches_[matchStart_[i]] up to
  // matches_[matchStart_[i + 1]].
  std::vector<MatchCandidate> matches_;
  std::vector<uint32_t> matchStart_;
  // Path search of a stretch: node i is the stretch's position i; its match
  // state, as the cheapest way there leaves it, is set when it is visited.
  std::vector<Arrival> arrivals_;
  std::vector<MatchState> states_;
  SymbolPrices prices_;               // of the previous chunk's path
  bool priced_ = false;               // prices_ holds something better than a guess
  std::vector<MatchCandidate> path_;  // the chunk's steps; length 0: a literal
  std::vector<uint32_t> backtrack_;
};

}  // namespace tvpack
