// How many bytes the decoder may produce for one input, and how many a
// harness lets it produce.
//
// The bound: one main-loop step produces at most MaxStepOutput (260) bytes
// and consumes at least one bit (the shortest Huffman code), so one packed
// byte yields at most 8 * 260 = 2080 bytes. An entry's steps start inside its
// packed data or fewer than StaleInputMargin (8) bytes past them, so an entry
// of p packed bytes yields at most 2080 * (p + 8). An entry's packed data are
// the bytes between its header and the next block, and the walk moves at
// least MinBlockHeaderSize (7) bytes per block, so over a file of n bytes the
// packed sizes add up to at most n and there are at most n / 7 entries: the
// whole file yields at most 2080 * (n + 8 * (n / 7)), about 4,500 times its
// size.
//
// The budget: stored sizes are 32-bit, so a mutated header easily declares
// gigabytes of stale decoding. The harnesses cut what inputs declare to one
// byte above the bound (declared_sizes.h): an input that could produce more
// than the bound still shows it, and every other costs what its data code.
#pragma once

#include <cstdint>

#include "archive/archive_format.h"
#include "unpack/unpack_constants.h"

constexpr uint64_t MaxOutputPerPackedByte = 8 * MaxStepOutput;
static_assert(MaxOutputPerPackedByte == 2080);

// The most bytes one entry of packedSize bytes decodes to.
constexpr uint64_t entryOutputBound(uint64_t packedSize) {
  return MaxOutputPerPackedByte * (packedSize + StaleInputMargin);
}

// The most bytes all entries of an archive file of fileSize bytes decode to.
constexpr uint64_t archiveOutputBound(uint64_t fileSize) {
  return MaxOutputPerPackedByte * (fileSize + StaleInputMargin * (fileSize / MinBlockHeaderSize));
}

// Declared sizes are cut to this much in all.
constexpr uint32_t declaredBudget(uint64_t fileSize) {
  const uint64_t budget = archiveOutputBound(fileSize) + 1;
  return budget < UINT32_MAX ? static_cast<uint32_t>(budget) : UINT32_MAX;
}
