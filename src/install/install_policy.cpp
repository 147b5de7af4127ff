// The installation's hooks over the extraction loop. A stored name is joined
// to the target directory once per entry; the entry is written only when the
// joined name fits and stays inside the target, and an existing settings file
// is kept (but still decoded, for the solid entries after it).
#include "install/install_policy.h"

#include <algorithm>
#include <cstring>

#include "archive/entry_name.h"
#include "install/extraction.h"
#include "platform/platform.h"
#include "platform/stream_ops.h"
#include "product/product_data.h"

namespace {

// The target may hold 259 characters and a backslash, and a stored name 259:
// the output name is joined in a buffer that takes both, its NUL and the
// second NUL platformRemoveBelow may write, so that a name too long for a
// 259-character path can still be told in full before it is refused.
constexpr size_t OutputNameSize = PathBufferSize + MaxNameLength + 2;

// State of one installation run.
struct InstallRun {
  const InstallReport* report;
  char outputName[OutputNameSize];  // the target with its backslash, then the entry's name
  size_t targetLength;              // where the name starts in outputName: below it, no links
  EntryReason placeReason;          // why the name cannot be placed; ReasonNone when it can
};

InstallRun& runOf(void* state) {
  return *static_cast<InstallRun*>(state);
}

// ---- names ----

// The target as the user gave it, with a backslash unless it is empty or
// already ends in one.
void startOutputName(InstallRun& run, const char* targetDir) {
  const size_t length = strnlen(targetDir, PathBufferSize);
  memcpy(run.outputName, targetDir, length);
  run.targetLength = length;
  if (length > 0 && targetDir[length - 1] != '\\') run.outputName[run.targetLength++] = '\\';
  run.outputName[run.targetLength] = '\0';
}

// The target followed by the stored name, cut only where the buffer ends, so
// that a report always names the file; and whether the result fits the
// system's paths and stays inside the target.
void joinOutputName(InstallRun& run, const char* fileName) {
  const size_t nameLength = strlen(fileName);
  const size_t shownLength = std::min(nameLength, OutputNameSize - 1 - run.targetLength);
  memcpy(run.outputName + run.targetLength, fileName, shownLength);
  run.outputName[run.targetLength + shownLength] = '\0';
  switch (checkEntryName(fileName)) {
    case NameLeadsOutside:
      run.placeReason = ReasonUnsafeName;
      return;
    case NameNotHeld:
      run.placeReason = ReasonNameNotHeld;
      return;
    case NameSafe:
      break;
  }
  run.placeReason = run.targetLength + nameLength <= MaxNameLength ? ReasonNone : ReasonPathTooLong;
}

bool placeable(const InstallRun& run) {
  return run.placeReason == ReasonNone;
}

// A link standing at the settings file's name counts as the user's file too:
// it is kept, and nothing is written or set through it.
bool isKeptSettingsFile(const InstallRun& run, const char* fileName) {
  return placeable(run) && strcmp(fileName, SettingsFileName) == 0 &&
         platformNameTaken(run.outputName, run.targetLength);
}

// ---- what the report is told ----

void tell(const InstallRun& run, const ArchiveReader& reader, EntryOutcome outcome,
          EntryReason reason) {
  if (run.report->entryDone == nullptr) return;
  const EntryNews news = {outcome,
                          reason,
                          reader.fileName,
                          run.outputName,
                          reader.entryHeader.uncompressedSize,
                          reader.entryHeader.versionNeeded,
                          reader.entryHeader.dataChecksum,
                          reader.archiveVariant == VariantOld};
  run.report->entryDone(run.report->state, news);
}

EntryReason reasonOf(EntryOutcome outcome) {
  switch (outcome) {
    case EntryRefused:
      return ReasonNeedsOtherVersion;
    case EntryDamaged:
      return ReasonDamaged;
    case EntryDataOutside:
      return ReasonDataOutside;
    default:
      return ReasonNone;
  }
}

// ---- hooks ----

bool wantsOutput(void* state, const ArchiveReader& reader) {
  InstallRun& run = runOf(state);
  joinOutputName(run, reader.fileName);
  if (isKeptSettingsFile(run, reader.fileName)) return false;
  const InstallReport* report = run.report;
  if (placeable(run) && report->entryPlacing != nullptr) {
    report->entryPlacing(report->state, reader.fileName,
                         (reader.entryHeader.attributes & AttributeDirectory) != 0);
  }
  return true;
}

// A directory that cannot be made, a link on the way, or a directory standing
// at the name (it stays with what it holds) make a file that cannot be created.
FILE* openOutput(void* state, const ArchiveReader& reader) {
  InstallRun& run = runOf(state);
  FILE* output = nullptr;
  if (placeable(run)) output = platformCreateFileAnew(run.outputName, run.targetLength);
  if (output == nullptr) {
    tell(run, reader, EntryNotCreated, placeable(run) ? ReasonCannotCreate : run.placeReason);
  }
  return output;
}

// A directory entry's directory, through the same checks and the same
// link-safe layer as a file. It keeps the time and attributes the system
// gives it: a read-only bit taken over could refuse the files that follow.
bool makeDirectory(void* state, const ArchiveReader& reader) {
  InstallRun& run = runOf(state);
  if (placeable(run) && platformMakeDirectoryBelow(run.outputName, run.targetLength)) return true;
  tell(run, reader, EntryNotCreated, placeable(run) ? ReasonCannotCreate : run.placeReason);
  return false;
}

void entryDecoding(void* state, const ArchiveReader& reader) {
  const InstallReport* report = runOf(state).report;
  if (report->entryStarting != nullptr) report->entryStarting(report->state, reader.fileName);
}

// A damaged file is removed; every other decoded entry gets its time and
// attributes, also a kept or refused one, whatever stands at its name unless
// that is a link. An entry not decoded for its misplaced data touches nothing.
void endEntry(void* state, const ArchiveReader& reader, FILE* output, EntryOutcome outcome) {
  InstallRun& run = runOf(state);
  // A directory or volume label carries no data and gets nothing set; one
  // that could not be made was told about when it was tried.
  if ((reader.entryHeader.attributes & (AttributeDirectory | AttributeVolumeLabel)) != 0) {
    if (outcome != EntryNotCreated) tell(run, reader, outcome, ReasonNone);
    return;
  }
  closeStream(output);
  // A file that could not be created was told about when its output was opened.
  if (outcome != EntryNotCreated) tell(run, reader, outcome, reasonOf(outcome));
  if (outcome == EntryDamaged) {
    platformRemoveBelow(run.outputName, run.targetLength);
  } else if (placeable(run) && outcome != EntryDataOutside) {
    platformSetTimeAndAttributesBelow(run.outputName, run.targetLength,
                                      reader.entryHeader.dosDateTime,
                                      reader.entryHeader.attributes);
  }
}

void runFailed(void* state, RunFailure failure) {
  const InstallReport* report = runOf(state).report;
  if (report->runFailed != nullptr) report->runFailed(report->state, failure);
}

EntryPolicy installPolicy(InstallRun* run) {
  return {.state = run,
          .goesOnAfterFailure = false,
          .wantsOutput = wantsOutput,
          .openOutput = openOutput,
          .makeDirectory = makeDirectory,
          .entryDecoding = entryDecoding,
          .endEntry = endEntry,
          .runFailed = runFailed};
}

// A run into targetDir, before its first entry.
InstallRun startRun(const InstallReport& report, const char* targetDir) {
  InstallRun run = {};
  run.report = &report;
  startOutputName(run, targetDir);
  return run;
}

}  // namespace

ExtractResult installArchive(const char* archivePath, const char* targetDir,
                             const InstallReport& report) {
  InstallRun run = startRun(report, targetDir);
  return runExtraction(archivePath, installPolicy(&run));
}

ExtractResult installArchiveStream(FILE* stream, const char* targetDir,
                                   const InstallReport& report) {
  InstallRun run = startRun(report, targetDir);
  return runExtractionOnStream(stream, installPolicy(&run));
}

ExtractResult installOpenedArchive(ArchiveReader* reader, const char* targetDir,
                                   const InstallReport& report) {
  InstallRun run = startRun(report, targetDir);
  return extractEntries(reader, installPolicy(&run));
}
