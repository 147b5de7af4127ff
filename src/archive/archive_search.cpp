// Archive search. A file that starts with the marker is taken as it is; any
// other file is searched once, through one buffer, for the first position that
// starts a RAR 1.5-2.0 archive (the marker followed by an archive header) or a
// RAR 1.4 self-extractor's archive ("RE~^" in a file whose executable header
// carries "RSFX"). Where that file is a signed program whose signature
// follows the archive, the archive's bytes end where the signature starts.
#include "archive/archive_search.h"

#include <cstring>

#include "archive/archive_reader.h"
#include "archive/block_walk.h"
#include "archive/certificate_table.h"
#include "platform/stream_ops.h"

namespace {

// The marker must start at offset 131,053 at the latest, so that it and the
// archive header's first three bytes lie within the first 131,063 bytes. The
// search reads from offset 7 (the stream stood at 0 and the first 7 bytes
// have been read) up to that bound: 131,063 - 7 = 131,056 bytes.
constexpr int32_t SearchBase = MarkerSize;
constexpr int32_t SearchReadSize = 0x1FFF0;
// The tests look up to 9 bytes beyond a candidate; 16 zero bytes after the
// bytes read keep every look inside the buffer, and show zeros past the data.
// The buffer starts with the first 7 bytes, so that it holds the file's start
// as it is, program headers included.
constexpr uint32_t SearchBufferSize = SearchBase + SearchReadSize + 16;

// The older self-extractor carries this signature at file offsets 28 to 31.
constexpr uint8_t OldSignature[4] = {'R', 'S', 'F', 'X'};
constexpr int32_t OldSignatureOffset = 28;
// In a new-variant candidate, the archive header's block type follows the
// 7-byte marker and the header's checksum: at distance 7 + 2 = 9.
constexpr int32_t ArchiveTypeDistance = MarkerSize + 2;

bool isVolume(const ArchiveReader* reader) {
  return (reader->archiveHeader.blockFlags & ArchiveVolumeFlag) != 0;
}

// Looks through the file's first bytes (fileStart, with count bytes read from
// offset 7 on) for the first candidate that passes a test, and reads its
// archive header. *found receives the candidate's file offset.
ArchiveKind searchBuffer(ArchiveReader* reader, const uint8_t* fileStart, int32_t count,
                         int32_t* found) {
  const bool carriesOldSignature =
      std::memcmp(fileStart + OldSignatureOffset, OldSignature, sizeof OldSignature) == 0;
  const uint8_t* end = fileStart + SearchBase + count;
  for (const uint8_t* p = fileStart + SearchBase; p < end; ++p) {
    p = static_cast<const uint8_t*>(std::memchr(p, MarkerBytes[0], end - p));
    if (p == nullptr) break;
    *found = static_cast<int32_t>(p - fileStart);
    if (carriesOldSignature && std::memcmp(p, OldMarkerBytes, sizeof OldMarkerBytes) == 0) {
      reader->archiveVariant = VariantOld;
      seekStream(reader->archiveStream, *found, SeekFromStart);
      loadHeader(reader, BlockArchiveHeader);
      return KindSelfExtracting;
    }
    if (std::memcmp(p, MarkerBytes, MarkerSize) == 0 &&
        p[ArchiveTypeDistance] == BlockArchiveHeader) {
      reader->archiveVariant = VariantNew;
      seekStream(reader->archiveStream, *found, SeekFromStart);
      readBytes(reader->archiveStream, reader->marker, MarkerSize);
      loadHeader(reader, BlockArchiveHeader);
      return isVolume(reader) ? KindVolume : KindSelfExtracting;
    }
  }
  return KindNotFound;
}

// Where the archive found at markerAt ends: at the certificate table of a
// signed program, when that follows the marker; else at the end of the file.
int32_t archiveEndBeforeSignature(const uint8_t* fileStart, int32_t count, int32_t markerAt) {
  const int32_t table = certificateTableOffset(fileStart, SearchBase + count);
  return table > markerAt ? table : 0;
}

}  // namespace

ArchiveKind openArchive(ArchiveReader* reader) {
  reader->archiveVariant = VariantNone;
  reader->walkEnd = 0;
  if (readBytes(reader->archiveStream, reader->marker, MarkerSize) < MarkerSize) {
    return KindNotFound;
  }

  ArchiveKind kind;
  if (std::memcmp(reader->marker, MarkerBytes, MarkerSize) == 0) {
    reader->archiveVariant = VariantNew;
    if (loadHeader(reader, BlockArchiveHeader) < ArchiveHeaderSize) return KindNotFound;
    kind = isVolume(reader) ? KindVolume : KindPlain;
  } else {
    uint8_t* fileStart = static_cast<uint8_t*>(allocZeroed(SearchBufferSize));
    if (fileStart == nullptr) return KindNotFound;
    std::memcpy(fileStart, reader->marker, MarkerSize);
    const int32_t count = readBytes(reader->archiveStream, fileStart + SearchBase, SearchReadSize);
    int32_t markerAt = 0;
    kind = searchBuffer(reader, fileStart, count, &markerAt);
    if (kind != KindNotFound) {
      reader->walkEnd = archiveEndBeforeSignature(fileStart, count, markerAt);
    }
    freeAndClear(fileStart);
    if (kind == KindNotFound) return KindNotFound;
  }
  return kind;
}

int32_t markerOffset(const ArchiveReader* reader) {
  // The new variant's stream stands after the marker and the header's fixed
  // part; the older variant's header starts at the marker's first byte.
  const int32_t markerBytes = reader->archiveVariant == VariantOld ? 0 : MarkerSize;
  return streamPosition(reader->archiveStream) - markerBytes - ArchiveHeaderSize;
}
