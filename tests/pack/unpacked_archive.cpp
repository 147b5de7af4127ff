// The collect policy of the extraction loop; see unpacked_archive.h.
#include "pack/unpacked_archive.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "archive/archive_context.h"
#include "archive/archive_search.h"
#include "install/extraction.h"
#include "temp_path.h"
#include "unpack/decoder_harness.h"

namespace {

UnpackedArchive& archiveOf(void* state) {
  return *static_cast<UnpackedArchive*>(state);
}

void archiveFound(void* state, ArchiveContext* context) {
  UnpackedArchive& archive = archiveOf(state);
  archive.found = true;
  archive.markerOffset = markerOffset(context);
  archive.archiveFlags = context->archiveHeader.blockFlags;
}

bool wantsOutput(void* /*state*/, const ArchiveContext* /*context*/) {
  return true;
}

FILE* openOutput(void* /*state*/, const ArchiveContext* /*context*/) {
  return std::tmpfile();
}

void endEntry(void* state, const ArchiveContext* context, FILE* output, EntryOutcome outcome) {
  const EntryHeader& header = context->entryHeader;
  UnpackedEntry entry{context->fileName,   header.blockFlags,     header.attributes,
                      header.hostSystem,   header.versionNeeded,  header.packingMethod,
                      header.dosDateTime,  header.compressedSize, {},
                      outcome == EntryGood};
  if (output != nullptr) {
    entry.data = fixtures::contentsOf(output);
    std::fclose(output);
  }
  archiveOf(state).entries.push_back(std::move(entry));
}

}  // namespace

UnpackedArchive unpackArchive(const tvpack::Bytes& image) {
  const std::string path = fixtures::uniqueTempPath("tv-pack").string();
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  std::fwrite(image.data(), 1, image.size(), file);
  std::fclose(file);

  UnpackedArchive archive;
  const EntryPolicy collect = {.state = &archive,
                               .goesOnAfterFailure = true,
                               .archiveFound = archiveFound,
                               .wantsOutput = wantsOutput,
                               .openOutput = openOutput,
                               .endEntry = endEntry};
  archive.result = runExtraction(path.c_str(), nullptr, collect);
  std::remove(path.c_str());
  return archive;
}
