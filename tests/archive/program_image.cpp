// Program images; see program_image.h.
#include "archive/program_image.h"

#include <algorithm>

namespace fixtures {

namespace {

using tvpack::Bytes;

// The optional header's fixed part before its data directories.
constexpr uint32_t Pe32FixedPart = 96;
constexpr uint32_t Pe32PlusFixedPart = 112;
constexpr uint32_t DirectorySize = 8;
// The security directory is entry 4, so it lies 4 * 8 = 32 bytes into the directories.
constexpr uint32_t SecurityDirectory = 4;
// Signatures put the certificate table at an offset that is a multiple of 8.
constexpr size_t CertificateAlignment = 8;

void put(Bytes& bytes, size_t offset, uint32_t value, int width) {
  // Writes the value little-endian over width bytes; 0x014C with width 2 becomes 0x4C, 0x01.
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

Bytes programHeaders(const ProgramHeaders& headers) {
  const uint32_t fixedPart = headers.pe32Plus ? Pe32PlusFixedPart : Pe32FixedPart;
  const uint32_t optionalSize =
      headers.optionalSize.value_or(fixedPart + headers.directoryCount * DirectorySize);
  // The optional header follows the 4-byte signature and the 20-byte file header: at 0x98 for the
  // default peOffset of 0x80.
  const size_t optional = headers.peOffset + 4 + 20;
  // Room for all 16 directories is kept even when directoryCount names fewer.
  Bytes bytes(std::max(headers.imageSize, optional + fixedPart + 16 * DirectorySize), 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  put(bytes, 0x3C, headers.peOffset, 4);
  bytes[headers.peOffset] = 'P';
  bytes[headers.peOffset + 1] = 'E';
  put(bytes, headers.peOffset + 4, headers.pe32Plus ? 0x8664 : 0x014C, 2);  // machine
  // Offset 16 of the file header holds the optional header's size.
  put(bytes, headers.peOffset + 4 + 16, optionalSize, 2);
  put(bytes, optional, headers.magic.value_or(headers.pe32Plus ? 0x20B : 0x10B), 2);
  // The directory count fills the last 4 bytes of the fixed part.
  put(bytes, optional + fixedPart - 4, headers.directoryCount, 4);
  const size_t security = optional + fixedPart + SecurityDirectory * DirectorySize;
  put(bytes, security, headers.certificateOffset, 4);
  put(bytes, security + 4, headers.certificateSize, 4);
  return bytes;
}

size_t signedArchiveOffset(const Bytes& archive) {
  const size_t end = ProgramHeaders{}.imageSize + archive.size();
  // Pads so that the table after the archive starts on a multiple of 8: a 484-byte archive ends at
  // 1024 + 484 = 1508, 1508 % 8 = 4, so 4 bytes of padding put the marker at 1028 and the table at
  // 1512.
  return ProgramHeaders{}.imageSize +
         (CertificateAlignment - end % CertificateAlignment) % CertificateAlignment;
}

Bytes signedProgram(const Bytes& archive, const Bytes& certificateTable, bool pe32Plus) {
  ProgramHeaders headers;
  headers.pe32Plus = pe32Plus;
  headers.imageSize = signedArchiveOffset(archive);
  headers.certificateOffset = static_cast<uint32_t>(headers.imageSize + archive.size());
  headers.certificateSize = static_cast<uint32_t>(certificateTable.size());
  Bytes image = programHeaders(headers);
  tvpack::appendBytes(image, archive);
  tvpack::appendBytes(image, certificateTable);
  return image;
}

}  // namespace fixtures
