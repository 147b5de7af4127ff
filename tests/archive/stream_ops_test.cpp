// Release and write operations accept absent objects; an archive opened for
// reading behaves exactly as the C library's own stream over the same file.
#include "platform/stream_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "temp_path.h"

namespace {

TEST(StreamOps, AbsentStreamsAndBlocksAreLeftAlone) {
  const char bytes[] = "abc";
  EXPECT_EQ(writeBytes(nullptr, bytes, 3), 0);
  closeStream(nullptr);

  uint8_t* block = static_cast<uint8_t*>(allocZeroed(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0) << i;
  freeAndClear(block);
  EXPECT_EQ(block, nullptr);
  freeAndClear(block);
  EXPECT_EQ(block, nullptr);
}

// Random seeks (also before the start and past the end, from every origin),
// reads of every size up to beyond the stream's blocks and positions, on a
// file several blocks long, against a plain fopen stream: the same results,
// bytes, positions and end-of-file state at every step.
TEST(StreamOps, ReadingStreamMatchesThePlainStreamStepForStep) {
  const std::filesystem::path path = fixtures::uniqueTempPath("stream");
  std::mt19937 random(20261212);
  std::vector<char> content(300000);
  for (char& byte : content) byte = static_cast<char>(random());
  std::ofstream(path, std::ios::binary).write(content.data(), content.size());

  FILE* ours = openShared(path.string().c_str(), "rb", ShareDenyWrite);
  FILE* plain = fopen(path.string().c_str(), "rb");
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(plain, nullptr);
  const int32_t size = static_cast<int32_t>(content.size());
  std::vector<char> fromOurs(200000), fromPlain(200000);
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    switch (random() % 3) {
      case 0: {
        const int origins[] = {SeekFromStart, SeekFromCurrent, SeekFromEnd};
        const int origin = origins[random() % 3];
        // Mostly anywhere; else just around the start, the end or a 64 KB mark.
        const int32_t edges[] = {-1, 0, 1, 65535, 65536, size - 1, size, size + 1};
        const int32_t target = random() % 2 == 0
                                   ? static_cast<int32_t>(random() % (size + 2000)) - 1000
                                   : edges[random() % 8];
        const int32_t base = origin == SeekFromStart     ? 0
                             : origin == SeekFromCurrent ? static_cast<int32_t>(ftell(plain))
                                                         : size;
        const int32_t offset = target - base;
        ASSERT_EQ(seekStream(ours, offset, origin) == 0, fseek(plain, offset, origin) == 0);
        break;
      }
      case 1: {
        const int32_t count = random() % 4 == 0 ? static_cast<int32_t>(random() % 200000)
                                                : static_cast<int32_t>(random() % 300);
        const int32_t got = readBytes(ours, fromOurs.data(), count);
        ASSERT_EQ(got, static_cast<int32_t>(fread(fromPlain.data(), 1, count, plain)));
        ASSERT_TRUE(std::equal(fromOurs.begin(), fromOurs.begin() + got, fromPlain.begin()));
        break;
      }
      default:
        ASSERT_EQ(streamPosition(ours), static_cast<int32_t>(ftell(plain)));
    }
    ASSERT_EQ(feof(ours) != 0, feof(plain) != 0);
  }
  closeStream(ours);
  fclose(plain);
  std::filesystem::remove(path);
}

}  // namespace
