// Entries whose packed data are not the bytes between their own header and
// the next block. Many small headers that all point back at one shared
// stream would each decode it anew, so a few kilobytes could write
// gigabytes; such an entry is neither decoded nor written (result 3, as for a
// damaged archive) and the run ends there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "install/extraction_run.h"
#include "install/packed_fixture.h"

namespace {

using tvpack::Bytes;

constexpr size_t SharedSize = 65536;
constexpr int HeaderCount = 40;

struct SharedStream {
  Bytes packed;
  uint32_t checksum;
};

// A stream the packer made for SharedSize zero bytes.
SharedStream sharedStream() {
  tvpack::ArchiveEntry entry;
  entry.name = "ZEROS";
  entry.data = Bytes(SharedSize, 0);
  const Bytes image = tvpack::buildArchive({entry}, {.solid = false});
  const tvtest::PackedRange range = tvtest::packedRangeOf(image, 0);
  return {Bytes(image.begin() + range.offset, image.begin() + range.offset + range.length),
          tvpack::crc32Of(entry.data.data(), entry.data.size())};
}

enum class Hidden { InUnknownBlock, InFirstEntry };

// The shared stream, then HeaderCount entries without the added-size flag
// whose packed size reaches back from their header's end to the stream. The
// stream stands in a block of an unknown type (which a walk skips) or is the
// packed data of a well-formed first entry.
Bytes overlappingImage(Hidden hidden) {
  const SharedStream shared = sharedStream();
  Bytes image = tvtest::archiveStart();
  size_t streamStart;
  if (hidden == Hidden::InUnknownBlock) {
    tvpack::BlockFields block;
    block.blockType = 0x7A;
    block.blockFlags = 0x8000;
    block.addedSize = static_cast<uint32_t>(shared.packed.size());
    tvpack::appendBlock(image, block);
  } else {
    tvpack::EntryHeaderFields first;
    first.name = "FIRST";
    first.compressedSize = static_cast<uint32_t>(shared.packed.size());
    first.uncompressedSize = SharedSize;
    first.dataChecksum = shared.checksum;
    tvpack::appendEntryHeader(image, first);
  }
  streamStart = image.size();
  tvpack::appendBytes(image, shared.packed);
  for (int i = 0; i < HeaderCount; ++i) {
    tvpack::EntryHeaderFields entry;
    entry.blockFlags = 0;
    entry.name = "COPY" + std::to_string(i);
    entry.uncompressedSize = SharedSize;
    entry.dataChecksum = shared.checksum;
    const size_t headerEnd = image.size() + 32 + entry.name.size();
    entry.compressedSize = static_cast<uint32_t>(headerEnd - streamStart);
    tvpack::appendEntryHeader(image, entry);
  }
  return image;
}

TEST(OverlappingData, EntryReachingBackToSharedDataIsNotDecodedAndFailsWith3) {
  const struct {
    Hidden hidden;
    const char* tree;
  } cases[] = {{Hidden::InUnknownBlock, ""}, {Hidden::InFirstEntry, "FIRST\n"}};
  for (const auto& c : cases) {
    const Bytes image = overlappingImage(c.hidden);
    ASSERT_LT(image.size(), 8000u);
    tvtest::ScratchDir scratch;
    const auto run = tvtest::extractImage(scratch, image, "", tvtest::Shown::InLog);
    EXPECT_EQ(run.result, 3);
    EXPECT_EQ(run.log, std::string(c.tree[0] != 0 ? "good FIRST\n" : "") + "data-outside COPY0\n");
    EXPECT_EQ(tvtest::treeOf(scratch.path() / "T"), c.tree);
  }
}

TEST(OverlappingData, SharedDataAreNamedAsSuchOnScreen) {
  tvtest::ScratchDir scratch;
  const auto run = tvtest::extractImage(scratch, overlappingImage(Hidden::InUnknownBlock));
  EXPECT_EQ(run.result, 3);
  EXPECT_EQ(run.messages, "COPY0: Cannot install file.\n");
}

}  // namespace
