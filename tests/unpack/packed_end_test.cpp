// Past the end of an entry's packed data the decoder reads only stale buffer
// bytes; once a step would start StaleInputMargin bytes beyond the data, it
// produces nothing more. Streams here code one literal 'A' with the 1-bit
// code 0, so every zero bit after the table header, the zero bytes of the
// data and the zero-filled buffer behind them, is one 'A': how many come out
// shows exactly where decoding stopped.
#include <gtest/gtest.h>

#include <vector>

#include "install/entry_output.h"
#include "pack/block_writer.h"
#include "unpack/decoder_harness.h"
#include "unpack/packed_stream.h"

namespace {

using fixtures::Bytes;
using fixtures::Decoder;
using fixtures::PackedStream;

fixtures::LzLengths onlyLiteralA() {
  fixtures::LzLengths lengths{std::vector<uint8_t>(MainSymbols, 0),
                              std::vector<uint8_t>(DistanceSymbols, 0),
                              std::vector<uint8_t>(RepeatLengthSymbols, 0)};
  lengths.main['A'] = 1;
  return lengths;
}

// A table header, then zero bytes up to packedSize bytes in all.
struct ZeroStream {
  Bytes packed;
  size_t headerBits;
};

ZeroStream zeroStream(size_t packedSize) {
  PackedStream stream(onlyLiteralA());
  stream.tables();
  ZeroStream zeros{stream.bytes(), stream.bitCount()};
  zeros.packed.resize(packedSize, 0);
  return zeros;
}

// The 'A's of every step that starts before packed size + margin bytes.
size_t stepsBeforeTheBound(const ZeroStream& zeros) {
  return (zeros.packed.size() + StaleInputMargin) * 8 - zeros.headerBits;
}

TEST(PackedEnd, DecodingStopsAMarginPastTheLastPackedByte) {
  // Data ending in the first fill, at the buffer's end, just after it, at the
  // end of the first refill and in the second: each refill moves the end.
  for (size_t packedSize : {size_t{20}, size_t{100}, size_t{8190}, size_t{8192}, size_t{8193},
                            size_t{16352}, size_t{16353}, size_t{20000}}) {
    const ZeroStream zeros = zeroStream(packedSize);
    Decoder decoder;
    const Bytes out = decoder.decode(zeros.packed, 1000000);
    EXPECT_EQ(out, Bytes(stepsBeforeTheBound(zeros), 'A')) << "packed size " << packedSize;
    EXPECT_GE(decoder.context()->unpackedLeft, 0) << "the entry ended short";
  }
}

TEST(PackedEnd, StreamThatRunsDryEndsThePackedDataWhereItEnds) {
  // The header promises more packed bytes than the file holds (an archive cut
  // short): the data ends where the stream does, in the first fill, at the
  // buffer's end, with nothing from the first refill or partway through it.
  struct CutCase {
    size_t held;
    int64_t promised;
  };
  for (const CutCase c :
       {CutCase{100, 5000}, CutCase{8192, 9000}, CutCase{8193, 20000}, CutCase{16352, 16353}}) {
    const ZeroStream zeros = zeroStream(c.held);
    Decoder decoder;
    const Bytes out = decoder.decode(zeros.packed, 1000000, false, c.promised);
    EXPECT_EQ(out, Bytes(stepsBeforeTheBound(zeros), 'A')) << "held " << c.held;
  }
}

TEST(PackedEnd, EntryThatEndsWithinTheMarginDecodesWhole) {
  const ZeroStream zeros = zeroStream(100);
  const size_t reachable = stepsBeforeTheBound(zeros);
  struct SizeCase {
    size_t size;
    bool whole;
  };
  for (const SizeCase c :
       {SizeCase{reachable - 1, true}, SizeCase{reachable, true}, SizeCase{reachable + 1, false}}) {
    Decoder decoder;
    Unpacker* context = decoder.context();
    const Bytes out = decoder.decode(zeros.packed, static_cast<uint32_t>(c.size));
    EXPECT_EQ(out.size(), c.whole ? c.size : reachable) << "size " << c.size;
    EXPECT_EQ(context->unpackedLeft < 0, c.whole) << "size " << c.size;
  }
}

TEST(PackedEnd, EntryEndedShortFailsEvenWithTheChecksumOfWhatCameOut) {
  // A stored checksum that matches the bytes produced does not make up for
  // the bytes missing: the entry is not whole.
  const ZeroStream zeros = zeroStream(60);
  Decoder decoder;
  fixtures::TempFile file = fixtures::tempFileWith({});
  EntryOutput output = startEntryOutput(file.get(), VariantNew);
  const UnpackResult unpacked = decoder.decodeTo(entrySink(&output), zeros.packed, 50000000);
  const Bytes out = fixtures::streamContents(file.get());
  const uint32_t stored = tvpack::crc32Of(out.data(), out.size());
  EXPECT_EQ(output.runningChecksum, ~stored);
  EXPECT_EQ(unpacked, UnpackShort);
  EXPECT_FALSE(entryChecksumMatches(unpacked, output, stored));
}

}  // namespace
