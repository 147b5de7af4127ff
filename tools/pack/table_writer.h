// Writes the table header that starts every block of packed data: audio flag
// (always 0 here: LZ tables), keep flag, the 19 four-bit lengths of the
// pre-code, then the code lengths coded with the pre-code. Pre-code symbols
// 0..15 give one length relative to the saved length at the same position when
// the keep flag is set (absolute otherwise); 16 repeats the previous length 3..6
// times (never at position 0), 17 writes 3..10 zeros, 18 writes 11..138 zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pack/bit_writer.h"
#include "unpack/unpack_constants.h"

// The LZ tables of one block are the decoder's MainSymbols, DistanceSymbols
// and RepeatLengthSymbols lengths, in that order (LzTableLength in all).
namespace tvpack {

// Size in bits of the header for `lengths` (each 0..15). With keep set, symbols
// 0..15 are relative to `saved` (same size as lengths); without, saved is unused.
size_t tableHeaderBits(std::span<const uint8_t> lengths, std::span<const uint8_t> saved, bool keep);

// Writes the header.
void writeTableHeader(BitWriter& out, std::span<const uint8_t> lengths,
                      std::span<const uint8_t> saved, bool keep);

}  // namespace tvpack
