// Block splitting and writing of a chain's symbols; see block_coder.h.
#include "pack/block_coder.h"

#include <algorithm>
#include <span>

#include "unpack/unpack_constants.h"

namespace tvpack {
namespace {

// The main value of a held pseudo-symbol marking where an entry starts. It is never counted, and
// writeBlock turns it into pendingEntries_.
constexpr uint16_t EntryMarker = 0xFFFF;
constexpr uint32_t SegmentSymbols = 16384;
constexpr uint32_t EntrySegmentSymbols = 1024;
constexpr uint32_t MaxBlockSymbols = 262144;  // bounds the symbols held back per block
// Packed bytes of an entry leave in pieces of about this size.
constexpr size_t PieceBytes = 1u << 20;

struct BlockLengths {
  std::vector<uint8_t> main, distance, repeatLength;
  // Concatenated in main, distance, repeatLength order: the layout that the table-header functions
  // take and saved_ keeps.
  std::vector<uint8_t> all() const {
    std::vector<uint8_t> lengths(main);
    lengths.insert(lengths.end(), distance.begin(), distance.end());
    lengths.insert(lengths.end(), repeatLength.begin(), repeatLength.end());
    return lengths;
  }
};

BlockLengths lengthsFor(const SymbolStats& stats) {
  return {buildCodeLengths(stats.main), buildCodeLengths(stats.distance),
          buildCodeLengths(stats.repeatLength)};
}

template <size_t N>
uint64_t codedBits(const uint32_t (&counts)[N], const std::vector<uint8_t>& lengths) {
  uint64_t bits = 0;
  // A symbol with count zero adds nothing, whatever its length.
  for (size_t s = 0; s < N; ++s) bits += uint64_t{counts[s]} * lengths[s];
  return bits;
}

// Bits of a block with these counts under its own tables, header included.
uint64_t blockBits(const SymbolStats& stats) {
  BlockLengths lengths = lengthsFor(stats);
  std::vector<uint8_t> all = lengths.all();
  return codedBits(stats.main, lengths.main) + codedBits(stats.distance, lengths.distance) +
         codedBits(stats.repeatLength, lengths.repeatLength) + stats.extraBits +
         tableHeaderBits(all, all, false);
}

template <size_t N>
void setPrices(float (&prices)[N], const std::vector<uint8_t>& lengths, float unseen) {
  // A code length of 0 means the symbol has no code, so it gets the `unseen` price.
  for (size_t s = 0; s < N; ++s) prices[s] = lengths[s] ? lengths[s] : unseen;
}

// Symbols that never occurred get a price a little above the longest code.
SymbolPrices pricesOf(const BlockLengths& lengths) {
  SymbolPrices prices;
  setPrices(prices.main, lengths.main, static_cast<float>(MaxCodeLength));
  setPrices(prices.distance, lengths.distance, 8.0f);
  setPrices(prices.repeatLength, lengths.repeatLength, 6.0f);
  return prices;
}

}  // namespace

void SymbolStats::count(const CodedSymbol& symbol) {
  ++symbols;
  ++main[symbol.main];
  // Symbols from FirstLongMatch on carry a distance slot, and those from FirstRecentDistance below
  // FirstShortMatch carry a repeat-length slot; the rest have only a main code.
  if (symbol.main >= FirstLongMatch) {
    ++distance[symbol.slot];
  } else if (symbol.main >= FirstRecentDistance && symbol.main < FirstShortMatch) {
    ++repeatLength[symbol.slot];
  }
  extraBits += symbol.lengthBits + symbol.distanceBits;
}

void SymbolStats::add(const SymbolStats& other) {
  for (int s = 0; s < MainSymbols; ++s) main[s] += other.main[s];
  for (int s = 0; s < DistanceSymbols; ++s) distance[s] += other.distance[s];
  for (int s = 0; s < RepeatLengthSymbols; ++s) repeatLength[s] += other.repeatLength[s];
  symbols += other.symbols;
  extraBits += other.extraBits;
}

SymbolPrices pricesFor(const SymbolStats& stats) {
  return pricesOf(lengthsFor(stats));
}

size_t trailingTablePadding(size_t packedSize) {
  // The decoder's main loop refills above index MainRefillAbove; every fill
  // after the first brings RefillBytes.
  if (packedSize <= MainRefillAbove) return 0;
  // 0 just past the refill point; dangerous: from there to the buffer's end.
  size_t intoFill = (packedSize - (MainRefillAbove + 1)) % RefillBytes;
  size_t dangerous = InputBufferSize - MainRefillAbove;
  // From `dangerous` on, the end already lies outside the risky range, so no padding is added.
  return intoFill < dangerous ? dangerous - intoFill : 0;
}

SymbolPrices BlockCoder::initialPrices() {
  // Literals about a byte, matches a little less.
  SymbolPrices prices;
  for (int s = 0; s < MainSymbols; ++s) prices.main[s] = s < 256 ? 8.5f : 7.0f;
  std::fill(std::begin(prices.distance), std::end(prices.distance), 5.0f);
  std::fill(std::begin(prices.repeatLength), std::end(prices.repeatLength), 4.0f);
  return prices;
}

BlockCoder::BlockCoder(EntrySink sink) : sink_(std::move(sink)), prices_(initialPrices()) {}

void BlockCoder::beginEntry() {
  // closeSegment resets segmentStart_ first, so the marker opens the new segment and a block split
  // can fall exactly at the entry start. The marker itself is not counted.
  if (segmentStats_.symbols >= EntrySegmentSymbols) closeSegment();
  held_.push_back({EntryMarker, 0, 0, 0, 0, 0, 0});
}

void BlockCoder::add(const CodedSymbol& symbol) {
  held_.push_back(symbol);
  segmentStats_.count(symbol);
  if (segmentStats_.symbols >= SegmentSymbols) closeSegment();
}

// Worked example: a block costing 1000 bits and a segment costing 400 whose merge costs 1500
// split, since 1400 < 1500.
void BlockCoder::closeSegment() {
  if (segmentStats_.symbols != 0) {
    const uint64_t segmentBits = blockBits(segmentStats_);
    bool split = false;
    if (blockStats_.symbols == 0) {
      blockBits_ = segmentBits;
    } else if (blockStats_.symbols + segmentStats_.symbols > MaxBlockSymbols) {
      split = true;
    } else {
      SymbolStats merged = blockStats_;
      merged.add(segmentStats_);
      const uint64_t mergedBits = blockBits(merged);
      split = blockBits_ + segmentBits < mergedBits;
      blockBits_ = mergedBits;
    }
    if (split) {
      // Writes only the block, the held symbols before segmentStart_; the open segment stays held
      // and becomes the new block.
      writeBlock(true, segmentStart_);
      held_.erase(held_.begin(), held_.begin() + segmentStart_);
      blockStats_ = SymbolStats();
      blockBits_ = segmentBits;
    }
  }
  // After a split, blockStats_ is fresh, so the block's counts become the segment's.
  blockStats_.add(segmentStats_);
  segmentStats_ = SymbolStats();
  segmentStart_ = held_.size();
}

void BlockCoder::writeBlock(bool followed, size_t count) {
  // The next block is reached by symbol 269, so this block's table must give 269 a code; it is
  // counted once before the lengths are built.
  if (followed) ++blockStats_.main[TableChange];
  BlockLengths lengths = lengthsFor(blockStats_);
  std::vector<uint8_t> all = lengths.all();
  if (!firstBlock_) {
    // The 269 goes into entry_ before any pending entry is finished, so a block starting with an
    // entry marker ends the previous entry's data with 269 and a header.
    tvpack::writeSymbol(entry_, main_, TableChange);  // coded with the block before
    ++counts_.main[TableChange];
    endsWithTables_ = true;
  }
  // Codes the header relative to saved_ when that is cheaper than a full header.
  bool keep = tableHeaderBits(all, saved_, true) < tableHeaderBits(all, saved_, false);
  ++counts_.headers;
  counts_.keptHeaders += keep;
  writeTableHeader(entry_, all, saved_, keep);
  // saved_ mirrors the lengths the decoder keeps for the next relative header.
  std::copy(all.begin(), all.end(), saved_);
  firstBlock_ = false;
  main_ = makeHuffmanCode(lengths.main);
  distance_ = makeHuffmanCode(lengths.distance);
  repeatLength_ = makeHuffmanCode(lengths.repeatLength);
  for (size_t i = 0; i < count; ++i) {
    const CodedSymbol& symbol = held_[i];
    // Entries are finished lazily, at the next real symbol, so trailing tables written before that
    // symbol stay in the earlier entry.
    if (symbol.main == EntryMarker) {
      ++pendingEntries_;
    } else {
      writeSymbol(symbol);
      // Whole bytes leave early in pieces; entryHandedOver_ keeps the entry's full size for the
      // padding computation.
      if (entry_.byteCount() >= PieceBytes) {
        entryHandedOver_ += entry_.byteCount();
        sink_(entry_.takeBytes(), false);
      }
    }
  }
  // From here on, the parser's prices follow the tables just written.
  prices_ = pricesOf(lengths);
}

// A code and the extra bits after it go out in one write where they fit 32
// bits: codes have at most 15 bits, extra bits at most 16.
void BlockCoder::writeSymbol(const CodedSymbol& symbol) {
  // Several markers in a row produce entries with empty data.
  while (pendingEntries_ > 0) {
    finishEntry();
    --pendingEntries_;
  }
  endsWithTables_ = false;
  ++counts_.main[symbol.main];
  const uint32_t code = main_.codes[symbol.main];
  const int length = main_.lengths[symbol.main];
  if (symbol.main >= FirstLongMatch) {
    // Each code and its extra bits go out in one write of at most 31 bits.
    entry_.writeBits(code << symbol.lengthBits | symbol.lengthExtra, length + symbol.lengthBits);
    entry_.writeBits(distance_.codes[symbol.slot] << symbol.distanceBits | symbol.distanceExtra,
                     distance_.lengths[symbol.slot] + symbol.distanceBits);
  } else if (symbol.main >= FirstShortMatch) {
    entry_.writeBits(code << symbol.distanceBits | symbol.distanceExtra,
                     length + symbol.distanceBits);
  } else if (symbol.main >= FirstRecentDistance) {
    entry_.writeBits(code, length);
    entry_.writeBits(repeatLength_.codes[symbol.slot] << symbol.lengthBits | symbol.lengthExtra,
                     repeatLength_.lengths[symbol.slot] + symbol.lengthBits);
  } else {
    entry_.writeBits(code, length);
  }
}

void BlockCoder::finishEntry() {
  // Pads to a byte boundary; the padding below, if any, comes after that.
  std::vector<uint8_t> packed = entry_.finish();
  if (endsWithTables_) {
    // The padding is computed from the entry's whole size, including pieces already handed over.
    size_t padding = trailingTablePadding(entryHandedOver_ + packed.size());
    packed.resize(packed.size() + padding, 0);
    ++counts_.trailingHeaders;
    counts_.paddingBytes += padding;
  }
  endsWithTables_ = false;
  entryHandedOver_ = 0;
  sink_(std::move(packed), true);
}

void BlockCoder::finish() {
  closeSegment();
  // The last block is written with no 269, since no block follows it.
  writeBlock(false, held_.size());
  held_.clear();
  segmentStart_ = 0;
  blockStats_ = SymbolStats();
  finishEntry();
  // Markers left after the last symbol become empty entries, finished after the current one.
  for (; pendingEntries_ > 0; --pendingEntries_) finishEntry();
}

}  // namespace tvpack
