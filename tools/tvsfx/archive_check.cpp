// The check policy of the extraction loop; see archive_check.h.
#include "archive_check.h"

#include "archive/archive_context.h"
#include "archive/stream_ops.h"
#include "install/extraction.h"
#include "platform/platform.h"

namespace {

struct CheckRun {
  const char* path;
  FILE* sink;  // the null device, the output of every entry
  ArchiveCheck* check;
  const std::function<void(const CheckedEntry&)>* onEntry;
};

CheckRun& runOf(void* state) {
  return *static_cast<CheckRun*>(state);
}

// Every entry is decoded into the sink, so every checksum is compared.
bool wantsOutput(void* /*state*/, const ArchiveContext* /*context*/) {
  return true;
}

FILE* openOutput(void* state, const ArchiveContext* /*context*/) {
  return runOf(state).sink;
}

void endEntry(void* state, const ArchiveContext* context, FILE* /*output*/, EntryOutcome outcome) {
  CheckRun& run = runOf(state);
  const EntryHeader& header = context->entryHeader;
  ++run.check->entryCount;
  if (outcome != EntrySkipped) run.check->bytes += header.uncompressedSize;
  (*run.onEntry)({context->fileName, outcome, header.uncompressedSize, header.versionNeeded,
                  (header.attributes & AttributeDirectory) != 0});
}

std::string failureText(RunFailure failure, const char* path) {
  switch (failure) {
    case RunNoMemory:
      return "no memory for the run";
    case RunNotOpened:
      return std::string("cannot open ") + path;
    case RunNoArchive:
      return std::string("no archive in ") + path;
    case RunNoWindow:
      return "no memory for the window";
    case RunContinuedFromPrevious:
      return "the first entry continues an earlier volume";
    case RunContinuesInNextVolume:
      return "the last entry goes on in a next volume";
  }
  return "";
}

void runFailed(void* state, RunFailure failure) {
  CheckRun& run = runOf(state);
  run.check->error = failureText(failure, run.path);
}

}  // namespace

ArchiveCheck checkArchive(const char* path,
                          const std::function<void(const CheckedEntry&)>& onEntry) {
  ArchiveCheck check;
  CheckRun run{path, platformOpenDiscard(), &check, &onEntry};
  if (run.sink == nullptr) {
    check.error = "cannot open the null device";
    check.result = ExtractNoWindow;
    return check;
  }
  const EntryPolicy policy = {.state = &run,
                              .goesOnAfterFailure = true,
                              .wantsOutput = wantsOutput,
                              .openOutput = openOutput,
                              .endEntry = endEntry,
                              .runFailed = runFailed};
  check.result = runExtraction(path, nullptr, policy);
  closeStream(run.sink);
  return check;
}
