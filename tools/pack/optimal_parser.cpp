// Optimal parsing over kept match lists; see optimal_parser.h.
#include "pack/optimal_parser.h"

#include <algorithm>
#include <array>

namespace tvpack {
namespace {

// Positions per chunk: the matches of a chunk are kept while its passes run.
constexpr uint32_t ChunkPositions = 32768;
// A chunk ends early once it holds this many matches (8 bytes each).
constexpr size_t MatchesPerChunk = 256 * 1024;
constexpr float Unreached = 1e30f;
// Entering a position costs a tree walk as long as a search. Inside a match
// taken as it is, every second position is entered: that halves the walks
// there (a third of all walks at level 5) and keeps most of the nearer copies
// later matches reach for; leaving them all out costs 0.5% in size.
constexpr uint64_t EnterInsideTaken = 2;

// Lengths tried after `length` for a match whose lengths start at
// `correction` (length value 0): every one while the value is small, then
// only the last of each length slot (which costs the same as the others of
// its slot and reaches furthest) and the longest, `top`.
constexpr uint32_t EveryLengthBelow = 16;
constexpr std::array<uint8_t, 256> lastValueOfSlot = [] {
  std::array<uint8_t, 256> last{};
  for (int slot = 0; slot < LengthSlots; ++slot) {
    const uint32_t end = lengthBase[slot] + (1u << lengthExtraBits[slot]);
    for (uint32_t value = lengthBase[slot]; value < end; ++value) last[value] = end - 1;
  }
  return last;
}();
inline uint32_t nextLength(uint32_t length, uint32_t correction, uint32_t top) {
  const uint32_t value = length + 1 - correction;
  if (value < EveryLengthBelow || length >= top) return length + 1;
  return std::min(correction + lastValueOfSlot[value], top);
}

}  // namespace

OptimalParser::OptimalParser(const InputWindow& window, const OptimalSettings& settings)
    : settings_(settings),
      window_(window),
      finder_(window, settings.depth, settings.niceLength),
      arrivals_(ChunkPositions + MaxMatchLength + 1),
      states_(ChunkPositions + 1),
      prices_(BlockCoder::initialPrices()) {}

void OptimalParser::parse(ChainState& chain, uint64_t until) {
  while (chain.position < until) {
    const uint64_t start = chain.position;
    const uint32_t count = collectMatches(
        start, static_cast<uint32_t>(std::min<uint64_t>(ChunkPositions, until - start)));
    const int passes = settings_.passes + (priced_ ? 0 : 1);
    if (chain.blocks.counts().headers != 0) prices_ = chain.blocks.prices();
    for (int pass = 1; pass <= passes; ++pass) {
      findPath(chain, start, count, MatchPrices(prices_));
      prices_ = pricesFor(pathStats(start, chain.state));
    }
    priced_ = true;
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
    if (position < visited_) continue;  // inside a match taken as it is, or passed over
    const size_t found = finder_.findMatches(position, matches_);
    visited_ = position + 1;
    if (found != 0 && matches_.back().length >= settings_.niceLength) {
      // The path takes this match as it is, so the positions it covers need
      // no search, and only every EnterInsideTaken-th is entered: their bytes
      // are in the tree already at the match's source.
      const uint64_t end = position + matches_.back().length;
      for (; visited_ < end; ++visited_) {
        if ((visited_ - position) % EnterInsideTaken == 0) {
          finder_.skip(visited_);
        } else {
          finder_.leaveOut(visited_);
        }
      }
    }
    // Entering a position costs a walk like searching it, so positions passed
    // over are left out of the tree too.
    const uint64_t passed = std::min(start + count, visited_ + misses_.afterSearch(found != 0));
    for (; visited_ < passed; ++visited_) finder_.leaveOut(visited_);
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
  arrivals_[0].price = 0;
  states_[0] = state;
  uint32_t initialised = 0;  // arrivals above hold stale values
  uint32_t last = span;      // the node the path ends at
  for (uint32_t i = 0; i < span; ++i) {
    const Arrival here = arrivals_[i];
    MatchState& matchState = states_[i];
    if (i != 0) {  // the state the cheapest way here leaves, from the node it comes from
      matchState = states_[here.from];
      if (here.length != 0) matchState.push(here.length, here.distance);
    }
    const uint64_t position = start + first + i;
    const uint32_t limit = window_.available(position);
    for (; initialised < i + limit; ++initialised) arrivals_[initialised + 1].price = Unreached;
    // A step of `length` bytes from here (1 for a literal, coded as length 0).
    Arrival* const from = &arrivals_[i];
    auto relax = [&](uint32_t length, uint32_t distance, float price) {
      Arrival& to = from[length == 0 ? 1 : length];
      if (price < to.price) to = {price, i, length, distance};
    };
    const uint8_t* bytes = window_.at(position);
    const float base = here.price;
    relax(0, 0, base + prices.literal[bytes[0]]);
    if (limit < ShortMatchLength) continue;
    uint32_t longest = 0, longestDistance = 0;

    uint32_t recent[4];
    for (int age = 1; age <= 4; ++age) recent[age - 1] = matchState.recentDistance(age);
    for (int age = 1; age <= 4; ++age) {
      const uint32_t distance = recent[age - 1];
      if (distance == 0 || distance > position) continue;
      const uint8_t* there = bytes - distance;
      if (there[0] != bytes[0] || there[1] != bytes[1]) continue;
      // The coder uses the newest age holding a distance.
      if (std::find(recent, recent + age - 1, distance) != recent + age - 1) continue;
      const uint32_t length = commonLength(bytes, there, ShortMatchLength, limit);
      if (length > longest) longest = length, longestDistance = distance;
      if (distance == matchState.prevDistance && matchState.prevLength <= length) {
        relax(matchState.prevLength, distance, base + prices.repeatLast);
      }
      const uint32_t correction = MinRepeatMatch + repeatCorrection(distance);
      const uint32_t top = std::min(length, correction + 255);
      const float symbol = base + prices.recent[age - 1];
      for (uint32_t l = correction; l <= top; l = nextLength(l, correction, top)) {
        relax(l, distance, symbol + prices.repeatLength[l - correction]);
      }
    }

    const uint32_t chunkPosition = first + i;
    uint32_t covered = 1;  // lengths up to here are priced with a nearer match
    for (uint32_t m = matchStart_[chunkPosition]; m < matchStart_[chunkPosition + 1]; ++m) {
      const MatchCandidate match = matches_[m];
      if (match.length == ShortMatchLength) {
        relax(ShortMatchLength, match.distance, base + prices.shortMatch(match.distance));
      } else {
        const uint32_t correction = MinLongMatch + longCorrection(match.distance);
        const uint32_t top = std::min(match.length, correction + 255);
        const float symbol = base + prices.distanceSlot[distanceSlot(match.distance - 1)];
        for (uint32_t l = std::max(covered + 1, correction); l <= top;
             l = nextLength(l, correction, top)) {
          relax(l, match.distance, symbol + prices.longLength[l - correction]);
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
      arrivals_[i + length] = {0, i, length, longestDistance};
      last = i + length;
      break;
    }
  }
  // Walk back from the end, then append forwards.
  backtrack_.clear();
  for (uint32_t at = last; at != 0; at = arrivals_[at].from) backtrack_.push_back(at);
  for (auto it = backtrack_.rbegin(); it != backtrack_.rend(); ++it) {
    const Arrival& step = arrivals_[*it];
    path_.push_back({step.length, step.distance});
    if (step.length != 0) state.push(step.length, step.distance);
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
