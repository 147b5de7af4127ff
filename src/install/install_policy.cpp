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
bool joinOutputName(const ArchiveContext* context, InstallRun* run) {
  const size_t dirLength = strnlen(context->targetDir, OutputNameSize - 1);
  const size_t nameLength = strlen(context->fileName);
  const size_t shownNameLength = std::min(nameLength, OutputNameSize - 1 - dirLength);
  memcpy(run->outputName, context->targetDir, dirLength);
  memcpy(run->outputName + dirLength, context->fileName, shownNameLength);
  run->outputName[dirLength + shownNameLength] = '\0';
  run->targetLength = dirLength;
  return dirLength + nameLength <= MaxNameLength && entryNameIsSafe(context->fileName);
}

// A link standing at the settings file's name counts as the user's file too:
// it is kept, and nothing is written or set through it.
bool isKeptSettingsFile(const ArchiveContext* context, const InstallRun* run) {
  return run->placeable && strcmp(context->fileName, SettingsFileName) == 0 &&
         platformNameTaken(run->outputName, run->targetLength);
}

// ---- what the user is told ----

// A log hears every file's outcome by its output name. Without one, only a
// file that cannot be installed is shown, in a box with caption as its title,
// unless the caller reports failures itself.
void tellOutcome(const InstallRun* run, EntryOutcome outcome, const char* caption) {
  if (run->log != nullptr) {
    run->log->fileDone(run->log->state, outcome, run->outputName);
  } else if (!run->callerReports && (outcome == EntryNotCreated || outcome == EntryDamaged)) {
    platformShowError(run->owner, CannotInstallFile, caption);
  }
}

// ---- hooks ----

bool wantsOutput(void* state, const ArchiveContext* context) {
  InstallRun* run = runOf(state);
  run->placeable = joinOutputName(context, run);
  return !isKeptSettingsFile(context, run);
}

FILE* openOutput(void* state, const ArchiveContext* /*context*/) {
  InstallRun* run = runOf(state);
  FILE* output = nullptr;
  // A directory that cannot be made, a link on the way, or a directory
  // standing at the name (it stays with what it holds) show as a file that
  // cannot be created.
  if (run->placeable) output = platformCreateFileAnew(run->outputName, run->targetLength);
  if (output == nullptr) tellOutcome(run, EntryNotCreated, run->outputName);
  return output;
}

void showProgress(void* state, const ArchiveContext* context) {
  platformShowProgress(runOf(state)->progressLine, context->fileName);
}

void logRunFailure(void* state, RunFailure failure) {
  const InstallLog* log = runOf(state)->log;
  log->runFailed(log->state, failure);
}

// A damaged file is reported by its stored name and removed; every other
// decoded entry gets its time and attributes, also a kept or refused one,
// whatever stands at its name unless that is a link.
void endEntry(void* state, const ArchiveContext* context, FILE* output, EntryOutcome outcome) {
  InstallRun* run = runOf(state);
  if (outcome == EntrySkipped) return;
  closeStream(output);
  // A file that could not be created was told about when its output was opened.
  if (outcome != EntryNotCreated) tellOutcome(run, outcome, context->fileName);
  if (outcome == EntryDamaged) {
    platformRemoveBelow(run->outputName, run->targetLength);
  } else if (run->placeable) {
    platformSetTimeAndAttributesBelow(run->outputName, run->targetLength,
                                      context->entryHeader.dosDateTime,
                                      context->entryHeader.attributes);
  }
}

}  // namespace

EntryPolicy installPolicy(InstallRun* run) {
  const bool logged = run->log != nullptr;
  return {.state = run,
          .goesOnAfterFailure = false,
          .wantsOutput = wantsOutput,
          .openOutput = openOutput,
          .entryDecoding = logged ? nullptr : showProgress,
          .endEntry = endEntry,
          .runFailed = logged ? logRunFailure : nullptr};
}
