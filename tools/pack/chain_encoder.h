// Encodes one chain of entries into packed data: the entries of a solid
// archive share one window, one match state and one series of blocks; a
// non-solid archive makes one chain per entry. Input arrives in pieces (so a
// large file need not be held whole), the parse runs behind it, and each
// entry's packed bytes leave through the sink once its last bits are known.
//
// Levels trade speed for size:
//   1  greedy over hash chains;
//   2, 3  lazy evaluation of the next position, longer chain walks at 3;
//   4, 5  optimal parse over binary-tree matches, deeper searches and one
//      more pricing pass at 5.
#pragma once

#include <cstdint>
#include <memory>

#include "pack/block_coder.h"
#include "pack/chain_state.h"

namespace tvpack {

constexpr int MinLevel = 1;
constexpr int MaxLevel = 5;

class ChainEncoder {
 public:
  ChainEncoder(int level, BlockCoder::EntrySink sink);
  ChainEncoder(const ChainEncoder&) = delete;
  ChainEncoder& operator=(const ChainEncoder&) = delete;

  // The first entry starts with construction.
  void beginEntry();
  void addData(const uint8_t* bytes, size_t count);
  void endEntry();
  // Hands over the packed bytes of every entry not yet handed over.
  void finish();

  const WrittenCounts& counts() const { return chain_.blocks.counts(); }

 private:
  ChainState chain_;
  std::unique_ptr<Parser> parser_;  // looks at chain_.window
};

}  // namespace tvpack
