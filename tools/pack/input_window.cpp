// The sliding input buffer of a chain; see input_window.h.
#include "pack/input_window.h"

namespace tvpack {
namespace {

// The buffer holds the reachable history plus up to this much unparsed input;
// appends come in pieces smaller than this.
constexpr size_t BufferSlack = 4u << 20;
// How far before keepFrom bytes are kept: a match's reach from a position the
// finders enter up to one match length behind the parse position.
constexpr uint64_t KeptHistory = MaxDistance + MaxMatchLength;

}  // namespace

InputWindow::InputWindow() {
  bytes_.reserve(KeptHistory + BufferSlack);
}

void InputWindow::append(const uint8_t* bytes, size_t count, uint64_t keepFrom) {
  if (bytes_.size() + count > bytes_.capacity()) {
    uint64_t oldest = keepFrom > KeptHistory ? keepFrom - KeptHistory : 0;
    size_t drop = static_cast<size_t>(oldest - base_);
    std::memmove(bytes_.data(), bytes_.data() + drop, bytes_.size() - drop);
    bytes_.resize(bytes_.size() - drop);
    base_ = oldest;
    if (bytes_.size() + count > bytes_.capacity()) bytes_.reserve(bytes_.size() + count);
  }
  bytes_.insert(bytes_.end(), bytes, bytes + count);
}

}  // namespace tvpack
