// The installation's hooks. A stored name is joined to the target directory
// once per entry; the entry is written only when the joined name fits and
// stays inside the target, and an existing settings file is kept (but still
// decoded, for the solid entries after it).
#include "install/install_policy.h"

#include <algorithm>
#include <cstring>

#include "archive/archive_context.h"
#include "archive/stream_ops.h"
#include "install/entry_name.h"
#include "install/path_ops.h"

namespace {

constexpr const char* CannotInstallFile = "Cannot install file.";
// The settings file is kept when the user already has one: exact name, with
// no directory part, case counting.
constexpr const char* SettingsFileName = "TARNZIP.SET";

InstallRun* runOf(void* state) {
  return static_cast<InstallRun*>(state);
}

// ---- names ----

// targetDir followed by fileName, cut only where the buffer ends, so that a
// message always names the file; false when the result does not fit the
// system's paths or when the stored name would lead out of the target.
bool joinOutputName(const ArchiveContext* context, char* outputName) {
  const size_t dirLength = strnlen(context->targetDir, OutputNameSize - 1);
  const size_t nameLength = strlen(context->fileName);
  const size_t shownNameLength = std::min(nameLength, OutputNameSize - 1 - dirLength);
  memcpy(outputName, context->targetDir, dirLength);
  memcpy(outputName + dirLength, context->fileName, shownNameLength);
  outputName[dirLength + shownNameLength] = '\0';
  return dirLength + nameLength <= MaxNameLength && entryNameIsSafe(context->fileName);
}

bool isKeptSettingsFile(const ArchiveContext* context, const char* outputName) {
  return strcmp(context->fileName, SettingsFileName) == 0 && pathExists(outputName);
}

// ---- file-system steps below the target ----

// Makes the directory the file goes into, parents first. Its result is not
// looked at: a directory that cannot be made shows as a file that cannot be
// created.
void createEntryDirectory(const char* outputName) {
  const uint16_t offset = nameOffset(outputName);
  if (offset <= 1 || outputName[offset - 1] != '\\') return;
  char directory[PathBufferSize];
  memcpy(directory, outputName, offset - 1);
  directory[offset - 1] = '\0';
  createPath(directory);
}

// Removes a file standing at the output name, also a read-only one. A
// directory standing there is left alone (and the entry then cannot be
// created): removing it would take whatever it holds with it.
void clearOutputName(char* outputName) {
  uint32_t attributes;
  if (!platformReadAttributes(outputName, &attributes)) return;
  if ((attributes & AttributeDirectory) == 0) removeFile(outputName);
}

// Created or truncated, read and write, binary, no sharing restriction.
FILE* createOutputFile(const char* outputName) {
  return openShared(outputName, "w+b", ShareDenyNone);
}

// Time first: a read-only file can no longer be opened to set it.
void restoreTimeAndAttributes(const char* outputName, const EntryHeader& entry) {
  platformSetWriteTime(outputName, entry.dosDateTime);
  platformWriteAttributes(outputName, entry.attributes);
}

// The installation's message for a file it could not install, unless the
// caller reports its failures itself.
void showCannotInstall(const InstallRun* run, const char* caption) {
  if (!run->callerReports) platformShowError(run->owner, CannotInstallFile, caption);
}

// ---- hooks ----

bool wantsOutput(void* state, const ArchiveContext* context) {
  InstallRun* run = runOf(state);
  run->placeable = joinOutputName(context, run->outputName);
  return !isKeptSettingsFile(context, run->outputName);
}

FILE* openOutput(void* state, const ArchiveContext* /*context*/) {
  InstallRun* run = runOf(state);
  FILE* output = nullptr;
  if (run->placeable) {
    createEntryDirectory(run->outputName);
    clearOutputName(run->outputName);
    output = createOutputFile(run->outputName);
  }
  if (output == nullptr) showCannotInstall(run, run->outputName);
  return output;
}

void showProgress(void* state, const ArchiveContext* context) {
  platformShowProgress(runOf(state)->progressLine, context->fileName);
}

// A damaged file is reported by its stored name and removed; every other
// decoded entry gets its time and attributes, also a kept or refused one,
// whatever stands at its name.
void endEntry(void* state, const ArchiveContext* context, FILE* output, EntryOutcome outcome) {
  InstallRun* run = runOf(state);
  if (outcome == EntrySkipped) return;
  closeStream(output);
  if (outcome == EntryDamaged) {
    showCannotInstall(run, context->fileName);
    removeFile(run->outputName);
  } else if (run->placeable) {
    restoreTimeAndAttributes(run->outputName, context->entryHeader);
  }
}

}  // namespace

EntryPolicy installPolicy(InstallRun* run) {
  return {.state = run,
          .goesOnAfterFailure = false,
          .wantsOutput = wantsOutput,
          .openOutput = openOutput,
          .entryDecoding = showProgress,
          .endEntry = endEntry};
}
