// The LZ decoder of unpack version 20: literals, matches and table changes
// decoded into a 1 MB ring window that survives from entry to entry, so a
// solid entry can copy bytes that earlier entries produced. Bytes leave the
// window only when it is nearly full and at the end of each entry.
#pragma once

#include <cstdint>

#include "unpack/unpacker.h"

// True when the unflushed bytes (flushedPos up to writePos, around the ring)
// fill the window to within FlushMargin bytes: more than 2^20 - 270 of them.
inline bool unflushedNearlyFull(uint32_t flushedPos, uint32_t writePos) {
  return ((writePos - flushedPos) & WindowMask) > WindowSize - FlushMargin;
}

// One entry for unpackEntry: its sizes as stored (the packed size cut where
// the archive ends), whether it continues the previous entry's state, and
// where its bytes come from and go.
struct PackedEntry {
  int32_t packedSize;
  uint32_t unpackedSize;
  bool solid;
  ByteSource input;  // stands at the entry's first packed byte
  ByteSink output;
};

enum UnpackResult : int {
  UnpackWhole,  // every byte of the stored size was produced
  UnpackShort,  // the packed data ended first: the entry is not whole
};

// Decodes the entry through the window and writes it to its sink.
UnpackResult unpackEntry(Unpacker* unpacker, const PackedEntry& entry);

// Writes the bytes from flushedPos up to writePos, around the ring if needed.
void flushWindow(Unpacker* unpacker);
