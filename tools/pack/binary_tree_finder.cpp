// Binary-tree match finder; see binary_tree_finder.h.
#include "pack/binary_tree_finder.h"

#include <algorithm>

namespace tvpack {

BinaryTreeFinder::BinaryTreeFinder(const InputWindow& window, int depth, uint32_t niceLength,
                                   uint32_t renumberAbove)
    : window_(window),
      depth_(depth),
      niceLength_(niceLength),
      tags_(renumberAbove),
      heads_(size_t{1} << HashBits, 0) {}

void BinaryTreeFinder::renumber(uint64_t position) {
  uint32_t drop = tags_.moveOrigin(position);
  PositionTags::dropTags(heads_, drop);
  PositionTags::dropTags(tree_.all(), drop);
  near_.dropTags(drop);
}

void BinaryTreeFinder::enterUpTo(uint64_t position) {
  for (; entered_ < position && entered_ + niceLength_ <= window_.end(); ++entered_) {
    walkTree<true>(entered_, niceLength_, niceLength_, nullptr);
  }
}

// Walks from the root of position's hash towards where position sorts,
// appending every match longer than `longest` (up to lengthLimit) to out when
// given. Entering, the walk splits the nodes it passes into the two subtrees
// of position, which becomes the root; a node matching over lengthLimit bytes
// is replaced by position. Every node on the way shares with position at
// least the shorter of the matches of the nearest smaller and larger nodes
// passed, so comparisons start there.
template <bool Enter>
uint32_t BinaryTreeFinder::walkTree(uint64_t position, uint32_t lengthLimit, uint32_t longest,
                                    std::vector<MatchCandidate>* out) {
  const uint8_t* here = window_.at(position);
  const uint32_t current = tags_.tagOf(position);
  uint32_t& head = heads_[hash4(here, HashBits)];
  uint32_t tag = head;
  uint32_t* smaller = nullptr;  // where the next node found smaller than position is linked
  uint32_t* larger = nullptr;
  if constexpr (Enter) {
    head = current;
    tree_.reach(position);
    smaller = tree_.at(position);
    larger = smaller + 1;
  }
  uint32_t smallerLength = 0, largerLength = 0;
  for (int steps = depth_;; --steps) {
    const uint32_t distance = current - tag;
    if (steps == 0 || distance >= MaxDistance) {
      if constexpr (Enter) *smaller = *larger = 0;
      return longest;
    }
    uint32_t* children = tree_.at(position - distance);
    const uint8_t* there = here - distance;
    uint32_t length = std::min(smallerLength, largerLength);
    if (there[length] == here[length]) {
      length = commonLength(here, there, length + 1, lengthLimit);
      if (length > longest) {
        longest = length;
        if (out != nullptr) out->push_back({length, distance});
      }
      if (length == lengthLimit) {
        if constexpr (Enter) {
          *smaller = children[0];
          *larger = children[1];
        }
        return longest;
      }
    }
    if (there[length] < here[length]) {
      if constexpr (Enter) {
        *smaller = tag;
        smaller = children + 1;
      }
      tag = children[1];
      smallerLength = length;
    } else {
      if constexpr (Enter) {
        *larger = tag;
        larger = children;
      }
      tag = children[0];
      largerLength = length;
    }
  }
}

size_t BinaryTreeFinder::findMatches(uint64_t position, std::vector<MatchCandidate>& out) {
  if (tags_.needsRenumbering(position)) renumber(position);
  enterUpTo(position);
  const size_t before = out.size();
  const uint32_t limit = window_.available(position);
  if (limit < 2) return 0;
  const uint8_t* here = window_.at(position);
  const uint32_t current = tags_.tagOf(position);
  uint32_t longest = 1;
  uint32_t distance = near_.pairDistance(here, current);  // the pair table holds exact pairs
  if (distance <= 256) {
    out.push_back({2, distance});
    longest = 2;
  }
  if (limit >= 3) {
    distance = near_.tripleDistance(here, current);
    if (distance < LongerFrom8K) {
      uint32_t length = commonLength(here, here - distance, 0, std::min(limit, niceLength_));
      if (length >= 3) {
        out.push_back({length, distance});
        longest = length;
      }
    }
  }
  near_.insert(here, current, limit);
  // The tree reports from length 4 on: its shorter matches may lie too far back.
  longest = std::max(longest, 3u);
  if (limit >= niceLength_) {
    walkTree<true>(position, niceLength_, longest, &out);
    entered_ = position + 1;
  } else if (limit >= 4) {
    walkTree<false>(position, limit, longest, &out);
  }
  const size_t found = out.size() - before;
  // The tree compares niceLength bytes; a match that long may go on.
  if (found != 0 && out.back().length == niceLength_ && limit > niceLength_) {
    out.back().length = commonLength(here, here - out.back().distance, niceLength_, limit);
  }
  return found;
}

void BinaryTreeFinder::skip(uint64_t position) {
  if (tags_.needsRenumbering(position)) renumber(position);
  enterUpTo(position);
  const uint32_t limit = window_.available(position);
  if (limit < 2) return;
  near_.insert(window_.at(position), tags_.tagOf(position), limit);
  if (limit >= niceLength_) {
    walkTree<true>(position, niceLength_, niceLength_, nullptr);
    entered_ = position + 1;
  }
}

}  // namespace tvpack
