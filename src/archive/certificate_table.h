// Where the signature of a signed program starts. A signing tool appends the
// signature (a certificate table) after everything else in the file, the
// carried archive included, and records its file offset in the program's PE
// headers. The signed hash leaves the certificate table out, so its bytes can
// be changed without breaking the signature: nothing there may be read as
// part of the archive.
#pragma once

#include <cstdint>

// The file offset of the certificate table named by the PE headers at the
// start of a file (size bytes of it, from offset 0), or 0 when those bytes
// are not a PE image's headers, do not hold them whole or name no table. Any
// bytes may be given: every offset is checked against size.
int32_t certificateTableOffset(const uint8_t* fileStart, int32_t size);

// The file offset of the certificate table's entry in those headers (its
// offset and size, 4 bytes each, lie inside the bytes given), or 0 when they
// hold no such entry.
int32_t certificateEntryPosition(const uint8_t* fileStart, int32_t size);
