// What a chain's parser works on: the bytes, the block coder that takes the
// symbols, the decoder's match state after the symbols emitted so far, and
// the position parsed up to. The parsers (greedy or lazy, and optimal) only
// choose; every symbol goes out through emitLiteral and emitMatch.
#pragma once

#include <cstdint>

#include "pack/block_coder.h"
#include "pack/input_window.h"
#include "pack/symbol_coder.h"

namespace tvpack {

struct ChainState {
  explicit ChainState(BlockCoder::EntrySink sink) : blocks(std::move(sink)) {}

  // Codes the byte at position.
  void emitLiteral() {
    blocks.add(codeLiteral(*window.at(position)));
    ++position;
  }
  // Codes a match at position; the parsers choose only matches that can be coded.
  void emitMatch(uint32_t length, uint32_t distance) {
    CodedSymbol symbol;
    codeMatch(state, length, distance, &symbol);
    blocks.add(symbol);
    state.push(length, distance);
    position += length;
  }

  InputWindow window;  // ends where the bytes of the current entry received so far end
  BlockCoder blocks;
  MatchState state;
  uint64_t position = 0;  // next position to code
};

// Codes the positions of a chain from its position up to at least `until`
// (a match may end beyond); bytes beyond until may be looked at.
class Parser {
 public:
  virtual ~Parser() = default;
  virtual void parse(ChainState& chain, uint64_t until) = 0;
};

}  // namespace tvpack
