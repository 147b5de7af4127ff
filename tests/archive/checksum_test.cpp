/*
 * Checks the checksum routines against known values: entries of the CRC table, the standard check
 * values of the CRC-32 and of the 16-bit old sum, each reached directly and through updateChecksum
 * for every variant, the start value kept on empty runs, and a byte-by-byte CRC reference compared
 * over many lengths and alignments.
 */
#include "archive/checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

TEST(CrcTable, HoldsTheReflectedPolynomialEntries) {
  EXPECT_EQ(crcTable()[0], 0u);
  EXPECT_EQ(crcTable()[1], 0x77073096u);
  EXPECT_EQ(crcTable()[2], 0xEE0E612Cu);
  // Entry 128 has only bit 7 set, so its eight shift steps leave exactly the reflected polynomial.
  EXPECT_EQ(crcTable()[128], 0xEDB88320u);
}

struct CheckValue {
  const char* text;
  uint32_t crc32;   // complemented result from 0xFFFFFFFF
  uint32_t oldSum;  // 16-bit sum from 0
};

TEST(Checksums, GiveTheStandardCheckValues) {
  const CheckValue cases[] = {
      {"123456789", 0xCBF43926u, 0xC78Au},
      {"abc", 0x352441C2u, 0x0556u},
  };
  for (const CheckValue& c : cases) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(c.text));
    EXPECT_EQ(~crc32Update(0xFFFFFFFFu, c.text, length), c.crc32) << c.text;
    EXPECT_EQ(oldChecksumUpdate(0, c.text, length), c.oldSum) << c.text;
    EXPECT_EQ(updateChecksum(0, c.text, length, VariantOld), c.oldSum) << c.text;
    EXPECT_EQ(~updateChecksum(0xFFFFFFFFu, c.text, length, VariantNew), c.crc32);
    // VariantNone is checksummed with the CRC-32, like VariantNew.
    EXPECT_EQ(~updateChecksum(0xFFFFFFFFu, c.text, length, VariantNone), c.crc32);
  }
}

TEST(Checksums, EmptyRangeKeepsTheStartingValue) {
  EXPECT_EQ(crc32Update(0x12345678u, "", 0), 0x12345678u);
  EXPECT_EQ(updateChecksum(0x12345678u, "", 0, VariantNew), 0x12345678u);
  // The old sum keeps only the low 16 bits of the start, so 0x12345678 comes back as 0x5678.
  EXPECT_EQ(oldChecksumUpdate(0x12345678u, "", 0), 0x5678u);
}

// One table step per byte, as the CRC-32 is defined.
uint32_t crcByteByByte(uint32_t value, const uint8_t* bytes, size_t length) {
  // The low byte of the running value XOR the next byte picks the table entry, which is then XORed
  // with the value shifted right by 8.
  for (size_t i = 0; i < length; ++i) value = crcTable()[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
  return value;
}

TEST(Checksums, RunsOfAnyLengthAndAlignmentGiveTheByteByByteValue) {
  // Long runs are folded or sliced eight bytes at a time; every split into
  // those and the single steps around them must give the same value.
  std::mt19937 random(32);
  std::vector<uint8_t> bytes(1 << 20);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 1100; ++length) lengths.push_back(length);
  for (size_t length : {4095u, 4096u, 65536u + 7, 1000000u}) lengths.push_back(length);
  for (size_t length : lengths) {
    // Offsets 0 to 15 shift the start's alignment; the 1 << 20 buffer still holds 1000000 bytes
    // plus 15.
    const size_t offset = random() % 16;
    const uint32_t start = static_cast<uint32_t>(random());
    ASSERT_EQ(crc32Update(start, bytes.data() + offset, static_cast<uint32_t>(length)),
              crcByteByByte(start, bytes.data() + offset, length))
        << "length " << length << " at offset " << offset;
  }
}

TEST(Checksums, OldSumDropsTheHighHalfOfTheStartingValue) {
  // With its high half dropped and its low half zero, the start acts as 0, giving the plain sum of
  // "abc", 0x0556.
  const uint32_t sum = updateChecksum(0xABCD0000u, "abc", 3, VariantOld);
  EXPECT_EQ(sum >> 16, 0u);
  EXPECT_EQ(sum, 0x0556u);
}

}  // namespace
