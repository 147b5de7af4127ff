// PE headers read from the first bytes of a file, only as far as the
// certificate table's entry: the MS-DOS header's pointer to the PE signature,
// the file header's size of the optional header, the optional header's magic
// (PE32 or PE32+, which places the data directories differently) and its
// count of data directories, then data directory 4, the security directory.
// Unlike the other directories it holds a file offset, not a memory address.
// Offsets are checked in unsigned 32-bit arithmetic that cannot wrap.
#include "archive/certificate_table.h"

#include <cstring>

namespace {

constexpr uint8_t DosSignature[2] = {'M', 'Z'};
constexpr uint32_t PeOffsetField = 0x3C;  // in the MS-DOS header
constexpr uint8_t PeSignature[4] = {'P', 'E', 0, 0};
constexpr uint32_t OptionalSizeField = 4 + 16;    // after the signature, in the file header
constexpr uint32_t OptionalHeaderStart = 4 + 20;  // signature and file header
constexpr uint16_t Pe32Magic = 0x10B;
constexpr uint16_t Pe32PlusMagic = 0x20B;
// Offsets in the optional header of the directory count, which the
// directories follow. PE32+ widens the image base and the four stack and
// heap sizes to 8 bytes and drops the 4-byte base of data: 16 bytes more.
constexpr uint32_t Pe32DirectoryCountField = 92;
constexpr uint32_t Pe32PlusDirectoryCountField = Pe32DirectoryCountField + 16;
constexpr uint32_t SecurityDirectory = 4;
constexpr uint32_t DirectorySize = 8;  // offset and size, 4 bytes each

// The first size bytes of the file.
struct FileStart {
  const uint8_t* bytes;
  uint32_t size;
};

bool holds(const FileStart& file, uint32_t offset, uint32_t count) {
  return offset <= file.size && count <= file.size - offset;
}

bool holdsBytes(const FileStart& file, uint32_t offset, const uint8_t* expected, uint32_t count) {
  return holds(file, offset, count) && std::memcmp(file.bytes + offset, expected, count) == 0;
}

// A little-endian field of 2 or 4 bytes; the caller has checked that it lies inside.
uint32_t field(const FileStart& file, uint32_t offset, uint32_t width) {
  uint32_t value = 0;
  for (uint32_t i = width; i-- > 0;) value = (value << 8) | file.bytes[offset + i];
  return value;
}

}  // namespace

int32_t certificateEntryPosition(const uint8_t* fileStart, int32_t size) {
  if (size <= 0) return 0;
  const FileStart file{fileStart, static_cast<uint32_t>(size)};
  if (!holdsBytes(file, 0, DosSignature, sizeof DosSignature) || !holds(file, PeOffsetField, 4)) {
    return 0;
  }
  const uint32_t pe = field(file, PeOffsetField, 4);
  if (!holdsBytes(file, pe, PeSignature, sizeof PeSignature) ||
      !holds(file, pe, OptionalHeaderStart + 2)) {
    return 0;
  }
  const uint32_t optionalSize = field(file, pe + OptionalSizeField, 2);
  const uint32_t optional = pe + OptionalHeaderStart;
  if (!holds(file, optional, optionalSize) || optionalSize < 2) return 0;

  uint32_t countField;
  switch (field(file, optional, 2)) {
    case Pe32Magic:
      countField = Pe32DirectoryCountField;
      break;
    case Pe32PlusMagic:
      countField = Pe32PlusDirectoryCountField;
      break;
    default:
      return 0;
  }
  const uint32_t entry = countField + 4 + SecurityDirectory * DirectorySize;
  // The optional header lies inside the bytes given, so its size bounds every offset in it.
  if (entry + DirectorySize > optionalSize) return 0;
  if (field(file, optional + countField, 4) <= SecurityDirectory) return 0;
  return static_cast<int32_t>(optional + entry);
}

int32_t certificateTableOffset(const uint8_t* fileStart, int32_t size) {
  const int32_t entry = certificateEntryPosition(fileStart, size);
  if (entry == 0) return 0;
  const FileStart file{fileStart, static_cast<uint32_t>(size)};
  const uint32_t tableOffset = field(file, entry, 4);
  const uint32_t tableSize = field(file, entry + 4, 4);
  // File positions are signed 32-bit values; a table beyond them is never reached.
  if (tableSize == 0 || tableOffset > 0x7FFFFFFFu) return 0;
  return static_cast<int32_t>(tableOffset);
}
