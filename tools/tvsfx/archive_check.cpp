// The check policy of the extraction loop; see archive_check.h.
#include "archive_check.h"

#include "archive/header_checksum.h"
#include "failure_text.h"
#include "install/extraction.h"
#include "opened_archive.h"
#include "platform/platform.h"
#include "platform/stream_ops.h"
#include "shown_text.h"

namespace {

struct CheckRun {
  const char* path;
  FILE* sink;  // the null device, the output of every entry
  ArchiveCheck* check;
  const CheckReport* report;
  std::string lastEntry{};       // stored name of the last entry judged
  std::string firstFailure{};    // the line of the installation's first failure
  std::string firstBadHeader{};  // the line of the first header that does not match
  uint32_t failures = 0;         // entries, headers and run failures
};

CheckRun& runOf(void* state) {
  return *static_cast<CheckRun*>(state);
}

// The first failure of each kind is kept for the line the run reports.
void countFailure(CheckRun& run, std::string& first, const std::string& text) {
  if (first.empty()) first = text;
  ++run.failures;
}

// ---- header checksums ----

bool headersHaveChecksums(const ArchiveReader& reader) {
  return reader.archiveVariant != VariantOld;
}

void verifyHeader(CheckRun& run, const ArchiveReader& reader, int32_t position, uint8_t layout,
                  const std::string& entryName) {
  HeaderChecksums sums;
  if (!readHeaderChecksums(reader.archiveStream, position, layout, &sums) ||
      sums.stored == sums.computed) {
    return;
  }
  const BadHeader bad = {entryName, sums.blockType, position, sums.stored, sums.computed};
  countFailure(run, run.firstBadHeader,
               (entryName.empty() ? "block at offset " + std::to_string(position)
                                  : printableName(entryName)) +
                   ": header does not match its checksum");
  run.report->badHeader(bad);
}

// The archive header follows the marker.
void archiveFound(void* state, const ArchiveReader& reader) {
  if (!headersHaveChecksums(reader)) return;
  verifyHeader(runOf(state), reader, reader.markerPosition + MarkerSize, BlockArchiveHeader, "");
}

void blockPassed(void* state, const ArchiveReader& reader) {
  if (headersHaveChecksums(reader)) {
    verifyHeader(runOf(state), reader, reader.blockPosition, ByStoredType, "");
  }
}

// ---- entries ----

// Every entry is decoded into the sink, so every checksum is compared.
bool wantsOutput(void* /*state*/, const ArchiveReader& /*reader*/) {
  return true;
}

FILE* openOutput(void* state, const ArchiveReader& /*reader*/) {
  return runOf(state).sink;
}

void endEntry(void* state, const ArchiveReader& reader, FILE* /*output*/, EntryOutcome outcome) {
  CheckRun& run = runOf(state);
  const EntryHeader& header = reader.entryHeader;
  run.lastEntry = reader.fileName;
  if (headersHaveChecksums(reader)) {
    verifyHeader(run, reader, reader.blockPosition, BlockEntry, run.lastEntry);
  }
  ++run.check->entryCount;
  if (outcome != EntrySkipped) run.check->bytes += header.uncompressedSize;
  if (outcome == EntryRefused) {
    countFailure(run, run.firstFailure, refusedEntryText(run.lastEntry, header.versionNeeded));
  }
  if (outcome == EntryDataOutside) {
    countFailure(run, run.firstFailure, printableName(run.lastEntry) + ": " + DataOutsideText);
  }
  if (outcome == EntryDamaged) {
    countFailure(run, run.firstFailure,
                 printableName(run.lastEntry) + ": data does not match its checksum");
  }
  run.report->entryChecked({run.lastEntry, outcome, header.uncompressedSize, header.versionNeeded,
                            (header.attributes & AttributeDirectory) != 0});
}

void runFailed(void* state, RunFailure failure) {
  CheckRun& run = runOf(state);
  countFailure(run, run.firstFailure, runFailureLine(failure, run.path, run.lastEntry));
}

}  // namespace

ArchiveCheck checkArchive(OpenedArchive& archive, const char* path, const CheckReport& report) {
  ArchiveCheck check;
  CheckRun run{.path = path, .sink = platformOpenDiscard(), .check = &check, .report = &report};
  if (run.sink == nullptr) {
    check.error = "cannot open the null device";
    check.result = ExtractNoMemory;
    return check;
  }
  const EntryPolicy policy = {.state = &run,
                              .goesOnAfterFailure = true,
                              .archiveFound = archiveFound,
                              .wantsOutput = wantsOutput,
                              .openOutput = openOutput,
                              .endEntry = endEntry,
                              .blockPassed = blockPassed,
                              .runFailed = runFailed};
  // The installation's own result comes first; a header that does not match
  // its checksum decides only where the installation would succeed.
  ExtractResult installationResult = ExtractNoArchive;
  if (archive.isOpen()) {
    installationResult = extractEntries(&archive.rewound(), policy);
  } else {
    runFailed(&run, archive.openFailure());
  }
  const bool headersBad = !run.firstBadHeader.empty();
  check.result =
      installationResult == ExtractDone && headersBad ? ExtractBadChecksum : installationResult;
  check.error = installationResult != ExtractDone ? run.firstFailure : run.firstBadHeader;
  if (run.failures > 1) check.error += " (" + std::to_string(run.failures) + " failures in all)";
  closeStream(run.sink);
  return check;
}

ArchiveCheck checkArchive(const char* path, const CheckReport& report) {
  OpenedArchive archive;
  std::string error;
  archive.open(path, error);
  return checkArchive(archive, path, report);
}
