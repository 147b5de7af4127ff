// An entry's output during the extraction loop: the starting checksum, the
// checksum verdict, and the checksum's coverage: exactly the bytes the
// output accepted.
#include "install/entry_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "archive/checksum.h"
#include "pack/block_writer.h"
#include "temp_path.h"
#include "unpack/decoder_harness.h"
#include "unpack/packed_stream.h"

namespace {

using fixtures::Bytes;
using fixtures::Decoder;
using fixtures::PackedStream;

// The running checksum must start where each variant's sum begins: all ones for VariantNew and
// VariantNone, zero for VariantOld. The stream handed in is kept unchanged in the returned
// EntryOutput.
TEST(EntryOutput, StartsTheChecksumAsTheVariantKeepsIt) {
  struct StartCase {
    ArchiveVariant variant;
    uint32_t startingChecksum;
  };
  for (const StartCase& c : {StartCase{VariantNew, 0xFFFFFFFFu}, StartCase{VariantOld, 0u},
                             StartCase{VariantNone, 0xFFFFFFFFu}}) {
    FILE* output = std::tmpfile();
    const EntryOutput started = startEntryOutput(output, c.variant);
    EXPECT_EQ(started.runningChecksum, c.startingChecksum) << c.variant;
    EXPECT_EQ(started.stream, output);
    std::fclose(output);
  }
}

// One row of the verdict table: the entry is decoded with `variant`'s checksum, and `matches` is
// the verdict expected once `storedChange` is applied to the right value.
struct VerdictCase {
  const char* name;
  ArchiveVariant variant;
  uint32_t size;     // bytes of the entry: above 2^20 the output takes several flushes
  int storedChange;  // 0: the right checksum; else XORed into it
  bool matches;
};

// The right stored value is derived from the bytes actually written, not from the intended
// pattern. VariantOld sums from zero and the others take a CRC-32. The 0x10000 row keeps the low
// 16 bits equal, so it fails only if all 32 bits are compared.
TEST(EntryChecksum, ComparedAsTheVariantStoresIt) {
  const VerdictCase cases[] = {
      {"CRC-32, complemented on store", VariantNew, 5000, 0, true},
      {"CRC-32, one bit off", VariantNew, 5000, 1, false},
      {"CRC-32 over several flushes", VariantNew, 3000000, 0, true},
      {"16-bit sum, stored as is", VariantOld, 5000, 0, true},
      {"16-bit sum with high bits set: all 32 bits count", VariantOld, 5000, 0x10000, false},
      {"16-bit sum over several flushes", VariantOld, 3000000, 0, true},
  };
  for (const VerdictCase& c : cases) {
    Decoder decoder;
    PackedStream stream;
    stream.tables().literals({'t', 'v', 's', 'f', 'x', '!'});
    stream.match(258, 6);  // then the same match again until the entry is full
    // Six literals plus 258 bytes per match. For a size of 5000, the loop adds 19 repeats,
    // reaching 264 + 19 * 258 = 5166 bytes, so the packed stream always covers at least `c.size`.
    for (uint32_t made = 6 + 258; made < c.size; made += 258) stream.repeatLast();
    fixtures::TempFile file = fixtures::tempFileWith({});
    EntryOutput output = startEntryOutput(file.get(), c.variant);
    const UnpackResult unpacked = decoder.decodeTo(entrySink(&output), stream.bytes(), c.size);
    const Bytes out = fixtures::streamContents(file.get());
    ASSERT_GE(out.size(), c.size) << c.name;
    const uint32_t right = c.variant == VariantOld
                               ? oldChecksumUpdate(0, out.data(), static_cast<uint32_t>(out.size()))
                               : tvpack::crc32Of(out.data(), out.size());
    // A change of 0 leaves the right value; 1 flips its lowest bit.
    const uint32_t stored = right ^ static_cast<uint32_t>(c.storedChange);
    EXPECT_EQ(entryChecksumMatches(unpacked, output, stored), c.matches) << c.name;
  }
}

TEST(EntryChecksum, CoversOnlyTheBytesTheOutputAccepted) {
  // An output opened for reading takes nothing: the checksum stays at its
  // start and the verdict is a mismatch, as with a full disk.
  const std::filesystem::path path = fixtures::uniqueTempPath("tv-unpack-readonly");
  {
    // The empty file is created first so that opening it for reading succeeds.
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    std::fclose(file);
  }
  std::FILE* readOnly = std::fopen(path.string().c_str(), "rb");
  ASSERT_NE(readOnly, nullptr);
  Decoder decoder;
  PackedStream stream;
  stream.tables().literals({'a', 'b', 'c'});
  EntryOutput output = startEntryOutput(readOnly, VariantNew);
  const UnpackResult unpacked = decoder.decodeTo(entrySink(&output), stream.bytes(), 3);
  EXPECT_EQ(output.runningChecksum, 0xFFFFFFFFu);
  // The stored value is the true CRC of "abc", so only the writes that never happened cause the
  // mismatch.
  EXPECT_FALSE(entryChecksumMatches(unpacked, output, tvpack::crc32Of("abc", 3)));
  std::fclose(readOnly);
  std::filesystem::remove(path);
}

TEST(EntryChecksum, NoOutputStreamWritesNothingAndLeavesTheChecksumAlone) {
  EntryOutput output = startEntryOutput(nullptr, VariantNew);
  // This marker value shows whether a write touches the checksum at all.
  output.runningChecksum = 0x12345678u;
  const ByteSink sink = entrySink(&output);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  sink.write(sink.state, bytes, 4);
  EXPECT_EQ(output.runningChecksum, 0x12345678u);
  std::FILE* file = std::tmpfile();
  // The sink works through the pointer to `output`, so setting the stream afterwards makes the
  // same sink write and update the checksum.
  output.stream = file;
  sink.write(sink.state, bytes, 4);
  EXPECT_NE(output.runningChecksum, 0x12345678u);
  std::fclose(file);
}

}  // namespace
