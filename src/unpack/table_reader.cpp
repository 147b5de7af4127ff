// Table headers. Lengths coded 0..15 are added (mod 16) to the length at the
// same position of the previous header when its keep flag is set, so a block
// can send only what changed; runs of zeros and repeats are absolute.
#include "unpack/table_reader.h"

#include <cstring>

#include "unpack/bit_reader.h"
#include "unpack/huffman_decode.h"
#include "unpack/lz_tables.h"

namespace {

constexpr uint32_t AudioFlag = 0x8000;
constexpr uint32_t KeepFlag = 0x4000;
// In audio mode the end-of-entry check looks for 256, the audio table change.
constexpr uint32_t AudioTableChangeSymbol = 256;

// Reads the code lengths of one header into list, table length entries.
void readCodeLengths(Unpacker* unpacker, uint8_t* list, int tableLength) {
  int i = 0;
  while (i < tableLength) {
    if (unpacker->inputPos > LengthRefillAbove) refillInput(unpacker, false);
    const uint32_t symbol = decodeSymbol(unpacker, &unpacker->preTable);
    if (symbol < 16) {
      list[i] = (unpacker->savedLengths[i] + symbol) & CodeLengthMask;
      ++i;
      continue;
    }
    int run;
    if (symbol == 16) {
      run = 3 + static_cast<int>(readNumber(unpacker, 2));
      // Position 0 has no previous length; the run repeats a zero there.
      const uint8_t previous = i > 0 ? list[i - 1] : 0;
      for (; run > 0 && i < tableLength; --run) list[i++] = previous;
      continue;
    }
    run = symbol == 17 ? 3 + static_cast<int>(readNumber(unpacker, 3))
                       : 11 + static_cast<int>(readNumber(unpacker, 7));
    for (; run > 0 && i < tableLength; --run) list[i++] = 0;
  }
}

}  // namespace

void readCodeTables(Unpacker* unpacker) {
  // Positions past the table length are saved as zero, as after a header
  // without the keep flag.
  uint8_t list[SavedLengthCount] = {};
  if (unpacker->inputPos > HeaderRefillAbove) refillInput(unpacker, false);
  const uint32_t header = peekBits(unpacker);
  unpacker->audioMode = header & AudioFlag;
  if ((header & KeepFlag) == 0) std::memset(unpacker->savedLengths, 0, SavedLengthCount);
  skipBits(unpacker, 2);

  int tableLength = LzTableLength;
  if (unpacker->audioMode != 0) {
    unpacker->channelCount = static_cast<int32_t>((header >> 12) & 3) + 1;
    if (unpacker->activeChannel >= unpacker->channelCount) unpacker->activeChannel = 0;
    skipBits(unpacker, 2);
    tableLength = unpacker->channelCount * AudioSymbols;
  }

  uint8_t preLengths[PreCodeSymbols];
  for (uint8_t& length : preLengths)
    length = static_cast<uint8_t>(readNumber(unpacker, PreCodeLengthBits));
  buildHuffmanTable(preLengths, &unpacker->preTable, PreCodeSymbols);

  readCodeLengths(unpacker, list, tableLength);

  if (unpacker->audioMode != 0) {
    for (int channel = 0; channel < unpacker->channelCount; ++channel) {
      buildHuffmanTable(list + channel * AudioSymbols, &unpacker->audioTables[channel],
                        AudioSymbols);
    }
  } else {
    // The entries of the match tables carry the extra bits of their slots.
    buildHuffmanTable(list, &unpacker->mainTable, MainSymbols,
                      {lengthExtraBits, FirstLongMatch, LengthSlots});
    buildHuffmanTable(list + MainSymbols, &unpacker->distanceTable, DistanceSymbols,
                      {distanceExtraBits, 0, DistanceSlots});
    buildHuffmanTable(list + MainSymbols + DistanceSymbols, &unpacker->repeatLengthTable,
                      RepeatLengthSymbols, {lengthExtraBits, 0, LengthSlots});
  }
  std::memcpy(unpacker->savedLengths, list, SavedLengthCount);
}

void checkTrailingTables(Unpacker* unpacker) {
  if (unpacker->inputEnd < unpacker->inputPos + TrailingTableMinBytes) return;
  if (unpacker->audioMode != 0) {
    const HuffmanTable* table = &unpacker->audioTables[unpacker->activeChannel];
    if (decodeSymbol(unpacker, table) == AudioTableChangeSymbol) readCodeTables(unpacker);
  } else if (decodeSymbol(unpacker, &unpacker->mainTable) == TableChange) {
    readCodeTables(unpacker);
  }
}
