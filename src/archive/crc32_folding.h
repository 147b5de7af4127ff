// CRC-32 of long runs by folding with carry-less multiplication, for
// processors that have it (PCLMULQDQ) on systems that save the SSE registers
// across task switches (Windows 95 and NT 4.0 without SSE support do not: the
// first such instruction faults there); checksum.cpp falls back to its tables
// everywhere else. Same register convention as crc32Update: no complement.
#pragma once

#include <cstdint>

// True when crc32Folded can run here: the processor has the instructions and
// the system says it saves their registers (asked only when the processor has
// them).
bool crcFoldingAvailable();

// Replaces the system's answer (platformSavesSseState) for the tests of the
// fallback; null puts the system's answer back.
void replaceSseStateQuery(bool (*query)());

// The CRC-32 value after `length` bytes: length is a multiple of 16, at least 64.
uint32_t crc32Folded(uint32_t value, const uint8_t* bytes, uint32_t length);
