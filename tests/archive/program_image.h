// Windows program images for the tests of signed setups, written field by
// field: the MS-DOS header, the PE signature, the file header and an optional
// header (PE32 or PE32+) with its data directories, then whatever follows. A
// signed image carries an archive and, after it, a certificate table that the
// security directory names by its file offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pack/block_writer.h"

namespace fixtures {

struct ProgramHeaders {
  bool pe32Plus = true;      // PE32+ (x86_64) or PE32 (i686)
  uint32_t peOffset = 0x80;  // the MS-DOS header's pointer to the PE signature
  uint32_t directoryCount = 16;
  uint32_t certificateOffset = 0;  // security directory: file offset and size
  uint32_t certificateSize = 0;
  std::optional<uint16_t> magic;         // default: that of PE32 or PE32+
  std::optional<uint16_t> optionalSize;  // default: the optional header with its directories
  size_t imageSize = 0x400;              // the headers padded with zeros to this size
};

tvpack::Bytes programHeaders(const ProgramHeaders& headers);

// A signed program: headers, then (from an offset that leaves no padding
// before the table) the archive, then the certificate table, named by the
// security directory.
tvpack::Bytes signedProgram(const tvpack::Bytes& archive, const tvpack::Bytes& certificateTable,
                            bool pe32Plus = true);

// The offset at which signedProgram puts the archive's marker.
size_t signedArchiveOffset(const tvpack::Bytes& archive);

}  // namespace fixtures
