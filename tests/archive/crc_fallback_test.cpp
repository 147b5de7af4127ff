// The carry-less CRC only where the system saves the SSE registers: with the
// system's answer replaced, folding is never chosen, and long runs are
// checksummed by the tables alone with the same values.
#include <cpuid.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archive/checksum.h"
#include "archive/crc32_folding.h"

namespace {

bool processorCanFold() {
  unsigned int eax, ebx, ecx, edx;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0 &&
         (edx & bit_SSE2) != 0;
}

int queries = 0;
bool systemSavesNoSse() {
  ++queries;
  return false;
}
bool systemSavesSse() {
  ++queries;
  return true;
}

// Puts the system's own answer back when a test ends, however it ends.
struct ReplacedSseState {
  explicit ReplacedSseState(bool (*query)()) {
    queries = 0;
    replaceSseStateQuery(query);
  }
  ~ReplacedSseState() {
    replaceSseStateQuery(nullptr);
    buildCrcTable();
  }
};

uint32_t crcByteByByte(uint32_t value, const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) value = crcTable()[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
  return value;
}

TEST(CrcFoldingChoice, FollowsTheProcessorAndTheSystemsAnswer) {
  const struct {
    bool (*query)();
    bool systemSaves;
  } cases[] = {{systemSavesNoSse, false}, {systemSavesSse, true}};
  for (const auto& c : cases) {
    ReplacedSseState replaced(c.query);
    EXPECT_EQ(crcFoldingAvailable(), processorCanFold() && c.systemSaves)
        << "system saves SSE: " << c.systemSaves;
    // The system is asked only where the processor could fold.
    EXPECT_EQ(queries, processorCanFold() ? 1 : 0);
  }
}

TEST(CrcFoldingChoice, LongRunsWithoutTheSystemsSseSupportGiveTheSameChecksums) {
  ReplacedSseState replaced(systemSavesNoSse);
  buildCrcTable();  // the processor check runs with the tables
  ASSERT_FALSE(crcFoldingAvailable());
  std::mt19937 random(95);
  std::vector<uint8_t> bytes(70000);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  for (uint32_t length : {255u, 256u, 257u, 4096u + 13, 70000u - 16}) {
    const size_t offset = length % 16;
    const uint32_t start = static_cast<uint32_t>(random());
    EXPECT_EQ(crc32Update(start, bytes.data() + offset, length),
              crcByteByByte(start, bytes.data() + offset, length))
        << "length " << length;
  }
}

}  // namespace
