// The unpacker of unpack version 20: its 1 MB window, its input buffer, its
// tables and its match state. It reads an entry's packed bytes from a source
// and writes the unpacked bytes to a sink that its caller hands it, and does
// no I/O of its own. The state survives from entry to entry, so a solid entry
// can copy bytes that earlier entries produced and use their tables. It is
// allocated zero-filled, so every table starts empty and every counter at 0.
#pragma once

#include <cstdint>

#include "unpack/huffman_table.h"
#include "unpack/unpack_constants.h"

// Where packed bytes come from: read places up to count bytes and returns
// how many; 0 (or less) when nothing came.
struct ByteSource {
  void* state;
  int32_t (*read)(void* state, uint8_t* destination, int32_t count);
};

// Where unpacked bytes go, in order.
struct ByteSink {
  void* state;
  void (*write)(void* state, const uint8_t* bytes, int32_t count);
};

struct Unpacker {
  // --- window ---
  uint8_t* window;      // 2^20 bytes, allocated with the unpacker
  uint32_t writePos;    // window position of the next byte to produce, 0..0xFFFFF
  uint32_t flushedPos;  // first window position not yet written out, 0..0xFFFFF

  // --- the entry being unpacked: set by unpackEntry ---
  ByteSource input;      // the entry's packed bytes
  ByteSink output;       // its unpacked bytes
  int32_t packedLeft;    // packed bytes of the entry not yet read
  int32_t unpackedLeft;  // unpacked bytes still to produce; size - 1 while the loop runs

  // --- input buffer ---
  uint8_t inputBuffer[InputBufferSize];  // packed bytes of the entry
  uint32_t inputPos;  // index of the byte holding the next unread bit; below 8192
  uint32_t inputBit;  // bits of that byte already consumed, from its top bit: 0..7
  uint32_t inputEnd;  // valid bytes at the start of inputBuffer
  int32_t packedEnd;  // index past the entry's last packed byte once all are read; each
                      // empty refill's move lowers it (below 0 too); else far above 8192

  // --- tables ---
  uint8_t savedLengths[SavedLengthCount];     // code lengths of the previous table read, 0..15
  uint32_t audioMode;                         // 0, or 0x8000 when the last header announced audio
  int32_t channelCount;                       // audio channels of the last audio header, 1..4
  int32_t activeChannel;                      // audio table of the end-of-entry check; always 0
  HuffmanTable preTable;                      // 19 symbols: code lengths and their run codes
  HuffmanTable mainTable;                     // 298 symbols: literals, control codes, length slots
  HuffmanTable distanceTable;                 // 48 distance slots
  HuffmanTable repeatLengthTable;             // 28 length slots after a repeated distance
  HuffmanTable audioTables[AudioTableCount];  // 257 symbols each

  // --- match state ---
  uint32_t prevDistance;        // distance of the last match copied
  uint32_t prevLength;          // length of the last match copied
  uint32_t recentDistances[4];  // ring of the last four distances
  uint32_t recentIndex;         // distances pushed so far; next push goes to slot recentIndex % 4
};

// An unpacker with its window, both zero-filled; null when there is no memory.
Unpacker* allocUnpacker();

// Frees the unpacker and its window; a null unpacker is left alone.
void freeUnpacker(Unpacker* unpacker);
