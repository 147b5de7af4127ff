// Where an entry's unpacked bytes go during a run, and its checksum: the
// checksum is kept over exactly the bytes the output stream accepted, so a
// full disk or a short write fails the entry like damaged data.
#pragma once

#include <cstdint>
#include <cstdio>

#include "archive/archive_format.h"
#include "unpack/lz_decoder.h"

struct EntryOutput {
  FILE* stream;              // null: nothing is written, the checksum stays at its start
  ArchiveVariant variant;    // VariantOld: the 16-bit sum; otherwise CRC-32
  uint32_t runningChecksum;  // over the bytes written so far
};

// An output for an entry of an archive of that variant, the checksum at its
// starting value: 0 for the 16-bit sum, 0xFFFFFFFF for CRC-32.
EntryOutput startEntryOutput(FILE* stream, ArchiveVariant archiveVariant);

// The sink that writes to output and keeps its checksum.
ByteSink entrySink(EntryOutput* output);

// The entry came out whole and its written bytes match the stored checksum:
// the complemented CRC-32 for the RAR 1.5-2.0 variant, the plain 16-bit sum
// for the older one; all 32 bits. An entry the decoder ended before its
// stored size is not whole, whatever its checksum.
bool entryChecksumMatches(UnpackResult unpacked, const EntryOutput& output, uint32_t stored);
