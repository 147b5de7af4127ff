// The install policy wrapped for the console; see console_install.h.
#include "console_install.h"

#include "archive/archive_context.h"
#include "failure_text.h"
#include "install/entry_name.h"
#include "install/extraction.h"
#include "install/install_policy.h"
#include "platform/platform.h"
#include "progress_bar.h"
#include "shown_text.h"

namespace {

struct ConsoleRun {
  const char* archivePath;
  ProgressBar* bar;
  bool quiet;
  InstallRun install = {};        // the installation's own state
  EntryPolicy installHooks = {};  // the installation's hooks over install
  uint64_t done = 0;              // stored sizes of the entries dealt with
  std::string lastEntry{};
  std::string failure{};
};

ConsoleRun& runOf(void* state) {
  return *static_cast<ConsoleRun*>(state);
}

void fail(ConsoleRun& run, const std::string& text) {
  if (run.failure.empty()) run.failure = text;
}

// Why a file was not created: its place, or the system's reason.
std::string notCreatedReason(const ConsoleRun& run, const ArchiveContext* context) {
  if (run.install.placeable) return platformFailureReason();
  if (!entryNameIsSafe(context->fileName)) return "the stored name leads outside the target";
  return "path longer than 259 characters";
}

bool wantsOutput(void* state, const ArchiveContext* context) {
  ConsoleRun& run = runOf(state);
  return run.installHooks.wantsOutput(&run.install, context);
}

FILE* openOutput(void* state, const ArchiveContext* context) {
  ConsoleRun& run = runOf(state);
  return run.installHooks.openOutput(&run.install, context);
}

void showEntry(void* state, const ArchiveContext* context) {
  ConsoleRun& run = runOf(state);
  if (!run.quiet) run.bar->printLine(stdout, printableName(context->fileName));
}

void endEntry(void* state, const ArchiveContext* context, FILE* output, EntryOutcome outcome) {
  ConsoleRun& run = runOf(state);
  run.installHooks.endEntry(&run.install, context, output, outcome);
  run.lastEntry = context->fileName;
  const std::string path = shownPath(run.install.outputName);
  switch (outcome) {
    case EntryNotCreated:
      fail(run, "cannot install " + path + ": " + notCreatedReason(run, context));
      break;
    case EntryDamaged:
      fail(run, "cannot install " + path + ": data does not match its checksum (file removed)");
      break;
    case EntryRefused:
      fail(run, refusedEntryText(context->fileName, context->entryHeader.versionNeeded));
      break;
    default:
      break;
  }
  if (outcome != EntrySkipped) run.done += context->entryHeader.uncompressedSize;
  run.bar->update(run.done);
}

void runFailed(void* state, RunFailure failure) {
  ConsoleRun& run = runOf(state);
  fail(run, runFailureText(failure, run.archivePath, run.lastEntry));
}

}  // namespace

ConsoleInstall installFromConsole(const char* archivePath, char* target, ProgressBar& bar,
                                  bool quiet) {
  ConsoleRun run{.archivePath = archivePath, .bar = &bar, .quiet = quiet};
  run.install.callerReports = true;
  run.installHooks = installPolicy(&run.install);
  const EntryPolicy policy = {.state = &run,
                              .goesOnAfterFailure = run.installHooks.goesOnAfterFailure,
                              .wantsOutput = wantsOutput,
                              .openOutput = openOutput,
                              .entryDecoding = showEntry,
                              .endEntry = endEntry,
                              .runFailed = runFailed};
  const int result = runExtraction(archivePath, target, policy);
  return {result, run.failure};
}
