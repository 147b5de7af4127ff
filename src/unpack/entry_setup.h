// What the extraction loop does around unpackEntry for one entry: set the
// per-entry fields before it and judge the result after it.
#pragma once

#include <cstdio>

#include "archive/archive_context.h"

// Sets skipEntry (skip: the bytes are not written, so no checksum is kept),
// the starting checksum of the archive's variant, the packed and unpacked
// sizes of entryHeader (the packed size cut at walkEnd), inputStream =
// archiveStream (standing at the entry's first packed byte) and outputStream
// (null writes nothing).
void beginEntry(ArchiveContext* context, FILE* output, bool skip);

// The entry came out whole and its written bytes match the stored checksum:
// the complemented CRC-32 for the RAR 1.5-2.0 variant, the plain 16-bit sum
// for the older one; all 32 bits. An entry that the decoder ended before its
// stored size (its packed data ran out, or it would never have ended) is not
// whole, whatever its checksum.
bool entryChecksumMatches(const ArchiveContext* context);
