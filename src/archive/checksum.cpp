// The CRC-32 tables are computed on first use rather than stored: a little
// arithmetic once instead of 9 KB of data in the program file.
//
// Long runs are folded with carry-less multiplication where the processor has
// it (crc32_folding.cpp). Otherwise, and for what is left, they go eight bytes
// at a time ("slicing by 8"): slice k holds the CRC of a byte followed by k
// zero bytes, so eight lookups fold eight bytes into the value at once, the
// same result as eight single steps. Slice 0 is the one table the format
// describes; zero-filled data costs the program file nothing.
#include "archive/checksum.h"

#include <bit>
#include <cstring>

#include "archive/crc32_folding.h"

namespace {

// Zero-filled until buildCrcTable runs. Placed in .bss by name: with data
// sections MinGW would otherwise give the 8 KB room in the program file.
constexpr int SliceCount = 8;
__attribute__((section(".bss"))) uint32_t crcSlices[SliceCount][256];
bool foldingAvailable;
bool tablesBuilt;

// Runs shorter than this are not worth the folding's set-up and final reduction.
constexpr uint32_t FoldingMinimum = 256;
constexpr uint32_t FoldingBlock = 16;

// Four bytes as a little-endian number, which both targets load as they are.
static_assert(std::endian::native == std::endian::little);
inline uint32_t load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof(value));
  return value;
}

}  // namespace

void buildCrcTable() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    crcSlices[0][i] = c;
  }
  for (int k = 1; k < SliceCount; ++k) {
    for (int i = 0; i < 256; ++i) {
      const uint32_t previous = crcSlices[k - 1][i];
      crcSlices[k][i] = (previous >> 8) ^ crcSlices[0][previous & 0xFF];
    }
  }
  foldingAvailable = crcFoldingAvailable();
  tablesBuilt = true;
}

const uint32_t* crcTable() {
  if (!tablesBuilt) buildCrcTable();
  return crcSlices[0];
}

uint32_t crc32Update(uint32_t value, const void* bytes, uint32_t length) {
  if (!tablesBuilt) buildCrcTable();
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  const uint8_t* end = p + length;
  if (foldingAvailable && length >= FoldingMinimum) {
    const uint32_t folded = length & ~(FoldingBlock - 1);
    value = crc32Folded(value, p, folded);
    p += folded;
  }
  for (; end - p >= SliceCount; p += SliceCount) {
    const uint32_t low = value ^ load32(p);
    const uint32_t high = load32(p + 4);
    value = crcSlices[7][low & 0xFF] ^ crcSlices[6][(low >> 8) & 0xFF] ^
            crcSlices[5][(low >> 16) & 0xFF] ^ crcSlices[4][low >> 24] ^ crcSlices[3][high & 0xFF] ^
            crcSlices[2][(high >> 8) & 0xFF] ^ crcSlices[1][(high >> 16) & 0xFF] ^
            crcSlices[0][high >> 24];
  }
  const uint32_t* table = crcSlices[0];
  for (; p != end; ++p) value = table[(value ^ *p) & 0xFF] ^ (value >> 8);
  return value;
}

uint32_t oldChecksumUpdate(uint32_t value, const void* bytes, uint32_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  value &= 0xFFFF;
  for (uint32_t i = 0; i < length; ++i) {
    value = (value + p[i]) & 0xFFFF;
    value = ((value << 1) | (value >> 15)) & 0xFFFF;
  }
  return value;
}

uint32_t updateChecksum(uint32_t value, const void* bytes, uint32_t length,
                        ArchiveVariant variant) {
  if (variant == VariantOld) return oldChecksumUpdate(value, bytes, length);
  return crc32Update(value, bytes, length);
}

uint16_t headerChecksumOf(const void* bytes, uint32_t length) {
  return static_cast<uint16_t>(~crc32Update(0xFFFFFFFFu, bytes, length));
}
