// A decompression bomb: an entry of a few packed bytes that declares
// 2,147,483,647 unpacked bytes, with the stored checksum of what decoding the
// stale input buffer on and on would produce. Its table header codes one
// literal 'A' with the 1-bit code 0, so every zero bit past the header, in
// the data and in the zero-filled buffer behind it, is another 'A'.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "archive/checksum.h"
#include "install/extraction_run.h"
#include "pack/bit_writer.h"
#include "pack/table_writer.h"

namespace {

using tvpack::Bytes;

constexpr uint32_t DeclaredSize = 2147483647;

// The stored checksum of DeclaredSize bytes 'A'.
uint32_t checksumOfAllTheAs() {
  const std::vector<uint8_t> chunk(1 << 16, 'A');
  uint32_t value = 0xFFFFFFFFu;
  uint32_t left = DeclaredSize;
  while (left > 0) {
    const uint32_t length = left < chunk.size() ? left : static_cast<uint32_t>(chunk.size());
    value = crc32Update(value, chunk.data(), length);
    left -= length;
  }
  return ~value;
}

Bytes bombImage() {
  std::vector<uint8_t> lengths(LzTableLength, 0);
  lengths['A'] = 1;
  tvpack::BitWriter out;
  tvpack::writeTableHeader(out, lengths, std::vector<uint8_t>(LzTableLength, 0), false);
  const Bytes packed = out.finish();

  Bytes image = tvtest::archiveStart();
  tvpack::EntryHeaderFields entry;
  entry.name = "BOMB.DAT";
  entry.compressedSize = static_cast<uint32_t>(packed.size());
  entry.uncompressedSize = DeclaredSize;
  entry.dataChecksum = checksumOfAllTheAs();
  tvpack::appendEntryHeader(image, entry);
  tvpack::appendBytes(image, packed);
  return image;
}

TEST(DecompressionBomb, EndsShortFailsItsChecksumAndLeavesNothing) {
  const Bytes image = bombImage();
  ASSERT_LT(image.size(), 100u);
  tvtest::ScratchDir scratch;
  const auto run = tvtest::extractImage(scratch, image);
  EXPECT_EQ(run.result, 3);
  EXPECT_EQ(run.messages, "BOMB.DAT: Cannot install file.\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "T" / "BOMB.DAT"));
}

}  // namespace
