// Packed stream builder of the decoder tests.
#include "unpack/packed_stream.h"

#include <span>
#include <stdexcept>

#include "pack/table_writer.h"
#include "unpack/lz_tables.h"

namespace fixtures {

std::vector<uint8_t> LzLengths::all() const {
  std::vector<uint8_t> list(main);
  list.insert(list.end(), distance.begin(), distance.end());
  list.insert(list.end(), repeatLength.begin(), repeatLength.end());
  return list;
}

LzLengths everySymbolCoded() {
  // 298 codes of 9 bits use 298/512 of the code space, 48 of 6 bits 48/64,
  // 28 of 5 bits 28/32: incomplete but valid prefix codes.
  return {std::vector<uint8_t>(298, 9), std::vector<uint8_t>(48, 6), std::vector<uint8_t>(28, 5)};
}

namespace {

// slotOf gives a negative slot when no slot covers the value. Throwing out_of_range here makes a
// test that asks for an impossible length or distance fail at once, rather than index the base and
// extra-bit tables with a negative slot.
int checkedSlot(int slot) {
  if (slot < 0) throw std::out_of_range("value outside every slot");
  return slot;
}

int lengthSlotOf(uint32_t value) {
  return checkedSlot(slotOf(lengthBase, lengthExtraBits, LengthSlots, value));
}

}  // namespace

// saved_ plays the part of the decoder's saved lengths. It starts as LzTableLength zeros, so a
// first header written with keep is coded against all-zero lengths.
PackedStream::PackedStream(const LzLengths& lengths) : saved_(LzTableLength, 0) {
  useCodes(lengths);
}

// Symbols written after this call use the codes built here. Switching codes without writing a
// header puts the stream out of step with what the decoder has read.
void PackedStream::useCodes(const LzLengths& lengths) {
  lengths_ = lengths;
  main_ = tvpack::makeHuffmanCode(lengths.main);
  distance_ = tvpack::makeHuffmanCode(lengths.distance);
  repeatLength_ = tvpack::makeHuffmanCode(lengths.repeatLength);
}

PackedStream& PackedStream::tables(bool keep) {
  return tables(lengths_, keep);
}

// The header is coded against saved_, and the new list becomes saved_ afterwards, so the next keep
// header is relative to these lengths.
PackedStream& PackedStream::tables(const LzLengths& lengths, bool keep) {
  useCodes(lengths);
  const std::vector<uint8_t> list = lengths.all();
  tvpack::writeTableHeader(out_, list, saved_, keep);
  saved_ = list;
  return *this;
}

PackedStream& PackedStream::mainSymbol(int symbol) {
  // at() throws for a symbol past the main table. A zero length means the symbol has no code to
  // write, so it is refused rather than writing nothing.
  if (lengths_.main.at(symbol) == 0) throw std::logic_error("main symbol without a code");
  tvpack::writeSymbol(out_, main_, symbol);
  return *this;
}

// Slots with zero extra bits write nothing, so callers can pass any slot's bit count without
// checking it.
PackedStream& PackedStream::bits(uint32_t value, int count) {
  if (count > 0) out_.writeBits(value, count);
  return *this;
}

PackedStream& PackedStream::literal(uint8_t byte) {
  return mainSymbol(byte);
}

PackedStream& PackedStream::literals(const Bytes& bytes) {
  for (uint8_t byte : bytes) literal(byte);
  return *this;
}

PackedStream& PackedStream::longMatch(int lengthSlot, uint32_t lengthExtra, int distanceSlot,
                                      uint32_t distanceExtra) {
  // The order is main symbol, length extra bits, distance symbol, then distance extra bits.
  mainSymbol(FirstLongMatch + lengthSlot);
  bits(lengthExtra, lengthExtraBits[lengthSlot]);
  tvpack::writeSymbol(out_, distance_, distanceSlot);
  return bits(distanceExtra, distanceExtraBits[distanceSlot]);
}

PackedStream& PackedStream::match(uint32_t length, uint32_t distance) {
  // The coded length is length minus MinLongMatch, minus one more for a distance of at least
  // LongerFrom8K, and minus one more again for one of at least LongerFrom256K. The distance is
  // coded as distance - 1.
  const uint32_t coded =
      length - MinLongMatch - (distance >= LongerFrom8K) - (distance >= LongerFrom256K);
  const int lengthSlot = lengthSlotOf(coded);
  const int distanceSlot =
      checkedSlot(slotOf(distanceBase, distanceExtraBits, DistanceSlots, distance - 1));
  return longMatch(lengthSlot, coded - lengthBase[lengthSlot], distanceSlot,
                   distance - 1 - distanceBase[distanceSlot]);
}

PackedStream& PackedStream::shortMatch(int slot, uint32_t extra) {
  mainSymbol(FirstShortMatch + slot);
  return bits(extra, shortDistanceExtraBits[slot]);
}

PackedStream& PackedStream::recent(int age, uint32_t uncorrectedLength) {
  mainSymbol(RepeatLastMatch + age);
  // Recent matches take their length slot from the repeat-length code, not from the main code,
  // after subtracting MinRepeatMatch.
  const uint32_t coded = uncorrectedLength - MinRepeatMatch;
  const int slot = lengthSlotOf(coded);
  tvpack::writeSymbol(out_, repeatLength_, slot);
  return bits(coded - lengthBase[slot], lengthExtraBits[slot]);
}

PackedStream& PackedStream::repeatLast() {
  return mainSymbol(RepeatLastMatch);
}
PackedStream& PackedStream::tableChange() {
  return mainSymbol(TableChange);
}

// The writer is copied before it is finished, so the stream stays open and more symbols can follow
// a call to bytes().
Bytes PackedStream::bytes() const {
  tvpack::BitWriter copy = out_;
  return copy.finish();
}

HeaderWriter::HeaderWriter(tvpack::BitWriter& out, bool audio, bool keep, int channels,
                           const std::vector<uint8_t>& preCodeLengths)
    : out_(out), preCode_(tvpack::makeHuffmanCode(preCodeLengths)) {
  // The header starts with the audio flag and the keep flag. Two bits of channel count minus one
  // follow only for audio headers. Then each pre-code length is written in 4 bits.
  out_.writeBits(audio, 1);
  out_.writeBits(keep, 1);
  if (audio) out_.writeBits(channels - 1, 2);
  for (uint8_t length : preCodeLengths) out_.writeBits(length, 4);
}

HeaderWriter& HeaderWriter::length(int symbol) {
  tvpack::writeSymbol(out_, preCode_, symbol);
  return *this;
}

HeaderWriter& HeaderWriter::repeatPrevious(int count) {
  // Symbol 16 carries 2 extra bits of count - 3, so it covers runs of 3 to 6.
  return run(16, count - 3, 2);
}

HeaderWriter& HeaderWriter::zeros(int count) {
  // Symbol 18 takes 11 to 138 zeros, with 7 bits of take - 11, and symbol 17 takes 3 to 10, with 3
  // bits of count - 3. For 140 zeros, taking 138 would leave 2, fewer than symbol 17 can code. So
  // 137 are taken and the last 3 go to symbol 17.
  while (count >= 11) {
    int take = count > 138 ? 138 : count;
    if (count - take > 0 && count - take < 3) take = count - 3;  // leave a whole run
    run(18, take - 11, 7);
    count -= take;
  }
  if (count > 0) run(17, count - 3, 3);
  return *this;
}

HeaderWriter& HeaderWriter::run(int symbol, uint32_t extra, int bits) {
  length(symbol);
  out_.writeBits(extra, bits);
  return *this;
}

}  // namespace fixtures
