// A chain's input, entries and parser; see chain_encoder.h.
#include "pack/chain_encoder.h"

#include <algorithm>

#include "pack/lazy_parser.h"
#include "pack/optimal_parser.h"

namespace tvpack {
namespace {

// Input is taken in pieces of at most this size so the window's buffer stays
// bounded.
constexpr size_t PieceSize = 1u << 20;

// Lazy levels take a match at least this long without looking further.
constexpr uint32_t LazyEnough = 128;

std::unique_ptr<Parser> parserFor(int level, const InputWindow& window) {
  switch (level) {
    case 1:
      return std::make_unique<LazyParser>(window, LazySettings{4, 32, 0, 1u << 16, 16});
    case 2:
      return std::make_unique<LazyParser>(window, LazySettings{6, 32, 16, 1u << 16, 16});
    case 3:
      return std::make_unique<LazyParser>(window,
                                          LazySettings{48, 128, LazyEnough, MaxDistance, 17});
    case 4:
      return std::make_unique<OptimalParser>(window, OptimalSettings{8, 32, 1});
    default:
      return std::make_unique<OptimalParser>(window, OptimalSettings{24, 64, 1});
  }
}

}  // namespace

ChainEncoder::ChainEncoder(int level, BlockCoder::EntrySink sink)
    : chain_(std::move(sink)),
      parser_(parserFor(std::clamp(level, MinLevel, MaxLevel), chain_.window)) {}

void ChainEncoder::beginEntry() {
  chain_.blocks.beginEntry();
}

void ChainEncoder::addData(const uint8_t* bytes, size_t count) {
  while (count > 0) {
    size_t piece = std::min(count, PieceSize);
    chain_.window.append(bytes, piece, chain_.position);
    bytes += piece;
    count -= piece;
    // Parse only where the longest match still fits in the bytes received.
    const uint64_t end = chain_.window.end();
    if (end > chain_.position + MaxMatchLength) parser_->parse(chain_, end - MaxMatchLength);
  }
}

void ChainEncoder::endEntry() {
  parser_->parse(chain_, chain_.window.end());
}

void ChainEncoder::finish() {
  chain_.blocks.finish();
}

}  // namespace tvpack
