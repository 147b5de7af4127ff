// Allocation of the unpacker; see unpacker.h.
#include "unpack/unpacker.h"

#include "platform/stream_ops.h"

// Both blocks come zero-filled, which the empty tables and zero counters rely on; if the window
// can't be had, the half-built unpacker is released.
Unpacker* allocUnpacker() {
  auto* unpacker = static_cast<Unpacker*>(allocZeroed(sizeof(Unpacker)));
  if (unpacker == nullptr) return nullptr;
  unpacker->window = static_cast<uint8_t*>(allocZeroed(WindowSize));
  if (unpacker->window == nullptr) freeAndClear(unpacker);
  return unpacker;
}

void freeUnpacker(Unpacker* unpacker) {
  if (unpacker == nullptr) return;
  // The window is freed first, since it is reached only through the unpacker.
  freeBlock(unpacker->window);
  freeBlock(unpacker);
}
