// MSB-first bit writer; see bit_writer.h.
#include "pack/bit_writer.h"

namespace tvpack {

// Called with pending_ at 32..63. The oldest 32 pending bits go out big-endian; older bits above
// them stay in the accumulator but are cut off by later casts.
void BitWriter::flushWord() {
  pending_ -= 32;
  const uint32_t word = static_cast<uint32_t>(accumulator_ >> pending_);
  const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                            static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
  bytes_.insert(bytes_.end(), bytes, bytes + 4);
}

// Emits only whole bytes; the bits of a partial byte stay pending.
void BitWriter::flushBytes() {
  while (pending_ >= 8) {
    pending_ -= 8;
    bytes_.push_back(static_cast<uint8_t>(accumulator_ >> pending_));
  }
}

void BitWriter::alignToByte() {
  // For example, with pending_ at 11, five zero bits are written.
  if (pending_ % 8 != 0) writeBits(0, 8 - pending_ % 8);
}

std::vector<uint8_t> BitWriter::finish() {
  alignToByte();
  flushBytes();
  // After aligning and flushing, pending_ is 0, so clearing the accumulator lets the next use
  // start fresh.
  accumulator_ = 0;
  std::vector<uint8_t> out;
  out.swap(bytes_);
  return out;
}

std::vector<uint8_t> BitWriter::takeBytes() {
  flushBytes();
  std::vector<uint8_t> out;
  out.swap(bytes_);
  return out;
}

}  // namespace tvpack
