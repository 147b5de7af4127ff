// CRC-32 of long runs by folding with carry-less multiplication, for
// processors that have it (PCLMULQDQ); checksum.cpp falls back to its tables
// everywhere else. Same register convention as crc32Update: no complement.
#pragma once

#include <cstdint>

// True when this processor can run crc32Folded.
bool crcFoldingAvailable();

// The CRC-32 value after `length` bytes: length is a multiple of 16, at least 64.
uint32_t crc32Folded(uint32_t value, const uint8_t* bytes, uint32_t length);
