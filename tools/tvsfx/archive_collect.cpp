// The collect policy of the extraction loop; see archive_collect.h.
#include "archive_collect.h"

#include "install/extraction.h"

namespace {

// The state is the UnpackedArchive that collectArchive hands the loop.
UnpackedArchive& archiveOf(void* state) {
  return *static_cast<UnpackedArchive*>(state);
}

// Keeps where the marker sits and the archive header's flags; found stays false if the loop never
// reports an archive.
void archiveFound(void* state, const ArchiveReader& reader) {
  UnpackedArchive& archive = archiveOf(state);
  archive.found = true;
  archive.markerOffset = reader.markerPosition;
  archive.archiveFlags = reader.archiveHeader.blockFlags;
}

// Every entry is decoded, so every checksum is compared.
bool wantsOutput(void* /*state*/, const ArchiveReader& /*reader*/) {
  return true;
}

// Null when no temporary file can be made: the entry then fails as one that
// cannot be created.
FILE* openOutput(void* /*state*/, const ArchiveReader& /*reader*/) {
  return std::tmpfile();
}

// checksumMatches is true only for EntryGood; data stays empty when output is null, and each
// temporary file is read whole and closed here, so only one is open at a time.
void endEntry(void* state, const ArchiveReader& reader, FILE* output, EntryOutcome outcome) {
  const EntryHeader& header = reader.entryHeader;
  UnpackedEntry entry{reader.fileName,     header.blockFlags,     header.attributes,
                      header.hostSystem,   header.versionNeeded,  header.packingMethod,
                      header.dosDateTime,  header.compressedSize, {},
                      outcome == EntryGood};
  if (output != nullptr) {
    entry.data = streamContents(output);
    std::fclose(output);
  }
  archiveOf(state).entries.push_back(std::move(entry));
}

}  // namespace

// goesOnAfterFailure keeps the loop running past a damaged or refused entry, so entries holds
// every entry the walk reaches.
UnpackedArchive collectArchive(const char* path) {
  UnpackedArchive archive;
  const EntryPolicy collect = {.state = &archive,
                               .goesOnAfterFailure = true,
                               .archiveFound = archiveFound,
                               .wantsOutput = wantsOutput,
                               .openOutput = openOutput,
                               .endEntry = endEntry};
  archive.result = runExtraction(path, collect);
  return archive;
}

// The flush pushes buffered writes into the file before the rewind; reading stops at the first
// short-to-zero fread, so a read error ends it like end of file.
std::vector<uint8_t> streamContents(FILE* stream) {
  std::vector<uint8_t> bytes;
  std::fflush(stream);
  std::rewind(stream);
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}
