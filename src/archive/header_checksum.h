// Block header checksums as the format defines them, for checking an archive: the
// archive header's covers its bytes 2 to 12, an entry header's its bytes 2 to
// 31 followed by the stored name (nameLength bytes as stored, before any cut
// or separator change). The format defines no covered bytes for other block
// types, nor any header checksum for the older RAR 1.4 variant, so those are
// not verified. The installation never verifies header checksums.
#pragma once

#include <cstdint>
#include <cstdio>

struct HeaderChecksums {
  uint8_t blockType;
  uint16_t stored;
  uint16_t computed;
};

// Reads the block header at position in stream and computes its checksum as
// layout defines it: BlockArchiveHeader or BlockEntry where the reader knows
// which header stands there (whatever its type byte says), ByStoredType for a
// block met on the way. False for a type without a defined checksum and for
// a header cut off by the end of the file. The stream's position is kept.
constexpr uint8_t ByStoredType = 0;
bool readHeaderChecksums(FILE* stream, int32_t position, uint8_t layout, HeaderChecksums* sums);
