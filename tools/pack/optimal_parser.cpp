// Optimal parsing over kept match lists; see optimal_parser.h.
#include "pack/optimal_parser.h"

#include <algorithm>

namespace tvpack {
namespace {

// Positions per chunk: the matches of a chunk are kept while its passes run.
constexpr uint32_t ChunkPositions = 32768;
// A chunk ends early once it holds this many matches (8 bytes each).
constexpr size_t MatchesPerChunk = 256 * 1024;
constexpr float Unreached = 1e30f;

}  // namespace

OptimalParser::OptimalParser(const InputWindow& window, const OptimalSettings& settings)
    : settings_(settings),
      window_(window),
      finder_(window, settings.depth, settings.niceLength),
      nodes_(ChunkPositions + MaxMatchLength + 1) {}

void OptimalParser::parse(ChainState& chain, uint64_t until) {
  while (chain.position < until) {
    const uint64_t start = chain.position;
    const uint32_t count = collectMatches(
        start, static_cast<uint32_t>(std::min<uint64_t>(ChunkPositions, until - start)));
    const int passes = settings_.passes + (chain.blocks.counts().headers == 0 ? 1 : 0);
    SymbolPrices prices = chain.blocks.prices();
    for (int pass = 1;; ++pass) {
      findPath(chain, start, count, MatchPrices(prices));
      if (pass == passes) break;
      prices = pricesFor(pathStats(start, chain.state));
    }
    for (const MatchCandidate& step : path_) {
      if (step.length == 0) {
        chain.emitLiteral();
      } else {
        chain.emitMatch(step.length, step.distance);
      }
    }
  }
}

uint32_t OptimalParser::collectMatches(uint64_t start, uint32_t count) {
  for (; visited_ < start; ++visited_) finder_.skip(visited_);
  matches_.clear();
  matchStart_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    matchStart_.push_back(static_cast<uint32_t>(matches_.size()));
    const uint64_t position = start + i;
    if (position < visited_) continue;  // inside a match taken as it is
    size_t found = finder_.findMatches(position, matches_);
    visited_ = position + 1;
    if (found != 0 && matches_.back().length >= settings_.niceLength) {
      // The path takes this match as it is, so the positions it covers need no search.
      const uint64_t end = position + matches_.back().length;
      for (; visited_ < end; ++visited_) finder_.skip(visited_);
    }
    if (matches_.size() >= MatchesPerChunk) {
      count = i + 1;
      break;
    }
  }
  matchStart_.push_back(static_cast<uint32_t>(matches_.size()));
  return count;
}

void OptimalParser::findPath(const ChainState& chain, uint64_t start, uint32_t count,
                             const MatchPrices& prices) {
  path_.clear();
  MatchState state = chain.state;
  for (uint32_t at = 0; at < count;) at = findStretch(start, at, count, state, prices);
}

// Forward shortest path from chunk position `first` to `count`: node i holds
// the cheapest known way to reach first + i, with the match state that way
// leaves. A match of niceLength or more ends the stretch and is taken as it
// is. Appends the stretch's steps to path_, advances state over them and
// returns the chunk position the stretch ends at.
uint32_t OptimalParser::findStretch(uint64_t start, uint32_t first, uint32_t count,
                                    MatchState& state, const MatchPrices& prices) {
  const uint32_t span = count - first;
  nodes_[0].price = 0;
  nodes_[0].state = state;
  uint32_t initialised = 0;  // nodes above hold stale values
  auto relax = [&](uint32_t from, uint32_t length, uint32_t distance, float price) {
    Node& node = nodes_[from + std::max(length, 1u)];
    if (price >= node.price) return;
    node.price = price;
    node.from = from;
    node.length = length;
    node.distance = distance;
  };
  uint32_t last = span;  // the node the path ends at
  for (uint32_t i = 0; i < span; ++i) {
    Node& here = nodes_[i];
    if (i != 0) {  // the state the cheapest way here leaves, from the node it comes from
      here.state = nodes_[here.from].state;
      if (here.length != 0) here.state.push(here.length, here.distance);
    }
    const uint64_t position = start + first + i;
    const uint32_t limit = window_.available(position);
    for (; initialised < i + limit; ++initialised) nodes_[initialised + 1].price = Unreached;
    const uint8_t* bytes = window_.at(position);
    const float base = here.price;
    relax(i, 0, 0, base + prices.literal[bytes[0]]);
    if (limit < ShortMatchLength) continue;
    const MatchState& matchState = here.state;
    uint32_t longest = 0, longestDistance = 0;

    for (int age = 1; age <= 4; ++age) {
      const uint32_t distance = matchState.recentDistance(age);
      if (distance == 0 || distance > position) continue;
      bool seen = false;  // the coder uses the newest slot holding a distance
      for (int newer = 1; newer < age; ++newer)
        seen |= matchState.recentDistance(newer) == distance;
      if (seen) continue;
      const uint32_t length = commonLength(bytes, bytes - distance, 0, limit);
      if (length < ShortMatchLength) continue;
      if (length > longest) longest = length, longestDistance = distance;
      if (distance == matchState.prevDistance && matchState.prevLength <= length) {
        relax(i, matchState.prevLength, distance, base + prices.repeatLast);
      }
      const uint32_t correction = MinRepeatMatch + repeatCorrection(distance);
      const float symbol = base + prices.recent[age - 1];
      for (uint32_t l = correction; l <= length && l - correction <= 255; ++l) {
        relax(i, l, distance, symbol + prices.repeatLength[l - correction]);
      }
    }

    const uint32_t chunkPosition = first + i;
    uint32_t covered = 1;  // lengths up to here are priced with a nearer match
    for (uint32_t m = matchStart_[chunkPosition]; m < matchStart_[chunkPosition + 1]; ++m) {
      const MatchCandidate match = matches_[m];
      if (match.length == ShortMatchLength) {
        relax(i, ShortMatchLength, match.distance, base + prices.shortMatch(match.distance));
      } else {
        const uint32_t correction = MinLongMatch + longCorrection(match.distance);
        const float symbol = base + prices.distanceSlot[distanceSlot(match.distance - 1)];
        for (uint32_t l = std::max(covered + 1, correction);
             l <= match.length && l - correction <= 255; ++l) {
          relax(i, l, match.distance, symbol + prices.longLength[l - correction]);
        }
      }
      covered = match.length;
      if (match.length > longest) longest = match.length, longestDistance = match.distance;
    }

    if (longest >= settings_.niceLength) {
      // Take it: the path to here, then this match, whatever it costs.
      uint32_t length = longest;
      CodedSymbol probe;
      if (!codeMatch(matchState, length, longestDistance, &probe)) {
        length = std::min(length, MinLongMatch + longCorrection(longestDistance) + 255);
      }
      Node& node = nodes_[i + length];
      node.from = i;
      node.length = length;
      node.distance = longestDistance;
      last = i + length;
      break;
    }
  }
  // Walk back from the end, then append forwards.
  backtrack_.clear();
  for (uint32_t at = last; at != 0; at = nodes_[at].from) backtrack_.push_back(at);
  for (auto it = backtrack_.rbegin(); it != backtrack_.rend(); ++it) {
    const Node& node = nodes_[*it];
    path_.push_back({node.length, node.distance});
    if (node.length != 0) state.push(node.length, node.distance);
  }
  return first + last;
}

SymbolStats OptimalParser::pathStats(uint64_t start, MatchState state) const {
  SymbolStats stats;
  uint64_t position = start;
  for (const MatchCandidate& step : path_) {
    if (step.length == 0) {
      stats.count(codeLiteral(*window_.at(position)));
      ++position;
      continue;
    }
    CodedSymbol symbol;
    codeMatch(state, step.length, step.distance, &symbol);
    stats.count(symbol);
    state.push(step.length, step.distance);
    position += step.length;
  }
  return stats;
}

}  // namespace tvpack
