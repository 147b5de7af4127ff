// Length-limited Huffman code lengths and canonical code values.
//
// Lengths: a Huffman tree over the used symbols, built with two queues (the
// leaves sorted by frequency, and the inner nodes, which are made in order
// of weight), then, if some code is longer than the limit, the long codes are
// cut to the limit and the prefix property is restored by lengthening the
// least frequent of the longest codes below the limit until the Kraft sum
// fits; spare room is then given back to the most frequent symbols.
// Alphabets here have at most 298 symbols, so the simple quadratic steps of
// the limiting cost little; the tree itself is built for every block choice,
// so it avoids a heap.
#include "pack/huffman_code.h"

#include <algorithm>
#include <cstddef>

namespace tvpack {
namespace {

// Depths of the leaves of a Huffman tree over `sorted` (indexes into
// frequencies, in increasing frequency), in that order.
std::vector<int> huffmanDepths(std::span<const uint32_t> frequencies,
                               const std::vector<int>& sorted) {
  const size_t leaves = sorted.size();
  // Nodes 0..leaves-1 are the leaves, the inner nodes follow as they are made.
  std::vector<uint64_t> weight(2 * leaves - 1);
  std::vector<size_t> parent(2 * leaves - 1);
  for (size_t i = 0; i < leaves; ++i) weight[i] = frequencies[sorted[i]];
  size_t nextLeaf = 0, nextInner = leaves, made = leaves;
  auto lightest = [&] {
    bool leaf = nextLeaf < leaves && (nextInner == made || weight[nextLeaf] <= weight[nextInner]);
    return leaf ? nextLeaf++ : nextInner++;
  };
  for (; made < 2 * leaves - 1; ++made) {
    size_t a = lightest(), b = lightest();
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = made;
  }
  // Parents come after their children, so depths follow from the root (the
  // last node) downwards.
  std::vector<int> depth(2 * leaves - 1, 0);
  for (size_t id = 2 * leaves - 2; id-- > 0;) depth[id] = depth[parent[id]] + 1;
  depth.resize(leaves);
  return depth;
}

}  // namespace

std::vector<uint8_t> buildCodeLengths(std::span<const uint32_t> frequencies, int maxLength) {
  std::vector<uint8_t> lengths(frequencies.size(), 0);
  // Used symbols in increasing frequency: the cheapest ones to lengthen come first.
  std::vector<int> byFrequency;
  for (size_t s = 0; s < frequencies.size(); ++s) {
    if (frequencies[s] != 0) byFrequency.push_back(static_cast<int>(s));
  }
  if (byFrequency.empty()) return lengths;
  if (byFrequency.size() == 1) {
    lengths[byFrequency[0]] = 1;
    return lengths;
  }
  std::stable_sort(byFrequency.begin(), byFrequency.end(),
                   [&](int a, int b) { return frequencies[a] < frequencies[b]; });
  std::vector<int> depth = huffmanDepths(frequencies, byFrequency);
  bool tooLong = false;
  for (size_t i = 0; i < byFrequency.size(); ++i) {
    lengths[byFrequency[i]] = static_cast<uint8_t>(std::min(depth[i], maxLength));
    tooLong |= depth[i] > maxLength;
  }
  if (!tooLong) return lengths;

  // Kraft sum in units of 2^-maxLength; a prefix code needs it <= capacity.
  const uint64_t capacity = 1ull << maxLength;
  auto unit = [&](int length) { return 1ull << (maxLength - length); };
  uint64_t kraft = 0;
  for (int s : byFrequency) kraft += unit(lengths[s]);
  while (kraft > capacity) {
    int best = -1;
    for (int s : byFrequency) {
      if (lengths[s] < maxLength && (best < 0 || lengths[s] > lengths[best])) best = s;
    }
    kraft -= unit(lengths[best] + 1);
    ++lengths[best];
  }
  // Give spare room back, most frequent symbols first.
  for (auto it = byFrequency.rbegin(); it != byFrequency.rend(); ++it) {
    while (lengths[*it] > 1 && kraft + unit(lengths[*it]) <= capacity) {
      kraft += unit(lengths[*it]);
      --lengths[*it];
    }
  }
  return lengths;
}

HuffmanCode makeHuffmanCode(std::span<const uint8_t> lengths) {
  HuffmanCode code;
  code.lengths.assign(lengths.begin(), lengths.end());
  code.codes.assign(lengths.size(), 0);
  int count[MaxCodeLength + 1] = {};
  for (uint8_t length : lengths) ++count[length & CodeLengthMask];
  count[0] = 0;
  // First code of each length, as the decoder's running value K builds it.
  uint32_t next[MaxCodeLength + 1] = {};
  uint32_t value = 0;
  for (int length = 1; length <= MaxCodeLength; ++length) {
    value = (value + count[length - 1]) << 1;
    next[length] = value;
  }
  for (size_t s = 0; s < lengths.size(); ++s) {
    int length = lengths[s] & CodeLengthMask;
    if (length != 0) code.codes[s] = static_cast<uint16_t>(next[length]++);
  }
  return code;
}

}  // namespace tvpack
