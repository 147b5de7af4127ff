// The format's two checksums: CRC-32 (reflected polynomial 0xEDB88320) for
// RAR 1.5-2.0 data and header checksums, and a 16-bit rotate-and-add sum for
// the older variant's data. No operation complements its input or output:
// starting values and final comparisons belong to the callers. The tables are
// the checksum code's own and built on first use, so computing a checksum
// needs nothing from its caller.
#pragma once

#include <cstdint>

#include "archive/archive_format.h"

// Builds the CRC-32 tables; crc32Update calls it when they are not built yet.
void buildCrcTable();

// The format's one table: the CRC-32 of each byte value (built when needed).
const uint32_t* crcTable();

uint32_t crc32Update(uint32_t value, const void* bytes, uint32_t length);
uint32_t oldChecksumUpdate(uint32_t value, const void* bytes, uint32_t length);
// VariantOld selects the 16-bit sum, any other value CRC-32.
uint32_t updateChecksum(uint32_t value, const void* bytes, uint32_t length, ArchiveVariant variant);

// The 16-bit checksum of a block header: the low half of the complemented
// CRC-32 of the bytes it covers.
uint16_t headerChecksumOf(const void* bytes, uint32_t length);
