// The installation told to the console; see console_install.h.
#include "console_install.h"

#include <cstring>

#include "failure_text.h"
#include "install/install_policy.h"
#include "opened_archive.h"
#include "platform/platform.h"
#include "progress_bar.h"
#include "shown_text.h"

namespace {

// Passed as the void* state to every install callback and lives on installFromConsole's stack for
// the run. done adds up the stored sizes of entries that were not skipped. lastEntry lets a
// failure after the entries name the last entry seen.
struct ConsoleRun {
  const char* archivePath;
  std::string target;  // internal form
  ProgressBar* bar;
  bool quiet;
  uint64_t done = 0;  // stored sizes of the entries dealt with
  std::string lastEntry{};
  std::string failure{};
};

ConsoleRun& runOf(void* state) {
  return *static_cast<ConsoleRun*>(state);
}

// Only the first failure is kept, so a later runFailed call does not replace the message of an
// entry that failed first.
void fail(ConsoleRun& run, const std::string& text) {
  if (run.failure.empty()) run.failure = text;
}

// Why a file was not created: its place, or the system's reason.
std::string notCreatedReason(EntryReason reason) {
  // The two name cases share one message. The long-path case matches the 259-character limit of
  // the installation's paths. Every other reason is the platform's text for the last system
  // failure.
  switch (reason) {
    case ReasonUnsafeName:
    case ReasonNameNotHeld:
      return "the stored name leads outside the target";
    case ReasonPathTooLong:
      return "path longer than 259 characters";
    default:
      return platformFailureReason();
  }
}

void showEntry(void* state, const char* storedName) {
  ConsoleRun& run = runOf(state);
  if (!run.quiet) run.bar->printLine(stdout, printableName(storedName));
}

void tellEntry(void* state, const EntryNews& news) {
  ConsoleRun& run = runOf(state);
  // Stored first, so that a later RunContinuesInNextVolume can name this entry.
  run.lastEntry = news.storedName;
  const std::string path = shownPathBelow(run.target, news.storedName);
  switch (news.outcome) {
    case EntryNotCreated:
      fail(run, "cannot install " + path + ": " + notCreatedReason(news.reason));
      break;
    case EntryDamaged:
      fail(run, "cannot install " + path + ": data does not match its checksum (file removed)");
      break;
    case EntryDataOutside:
      fail(run, "cannot install " + path + ": " + DataOutsideText);
      break;
    case EntryRefused:
      fail(run, refusedEntryText(news.storedName, news.versionNeeded));
      break;
    default:
      break;
  }
  // Skipped entries add nothing to done, but the bar is still redrawn for every entry.
  if (news.outcome != EntrySkipped) run.done += news.size;
  run.bar->update(run.done);
}

void tellRunFailure(void* state, RunFailure failure) {
  ConsoleRun& run = runOf(state);
  fail(run, runFailureLine(failure, run.archivePath, run.lastEntry));
}

// Set by nameFilesIn and dereferenced by translateName without a check, so nameFilesIn must run
// before any installation that uses the translator.
const tvcodepage::CodePage* fileNameCodePage = nullptr;

// Returns false when the UTF-8 name and its terminator do not fit. With size 260, a 259-byte name
// fits and a 260-byte one does not.
bool translateName(const char* stored, char* native, size_t size) {
  const std::string text = tvcodepage::decodeToUtf8(*fileNameCodePage, stored);
  if (text.size() + 1 > size) return false;
  memcpy(native, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

void nameFilesIn(const tvcodepage::CodePage& page) {
  fileNameCodePage = &page;
  platformTranslateNamesBelow(translateName);
}

ConsoleInstall installFromConsole(OpenedArchive& archive, const char* archivePath,
                                  const char* target, ProgressBar& bar, bool quiet) {
  ConsoleRun run{.archivePath = archivePath, .target = target, .bar = &bar, .quiet = quiet};
  const InstallReport report = {.state = &run,
                                .entryStarting = showEntry,
                                .entryDone = tellEntry,
                                .runFailed = tellRunFailure};
  // Rewinding makes the run start at the first entry even after bytesToUnpack has already walked
  // the reader to its end.
  const int result = installOpenedArchive(&archive.rewound(), target, report);
  // failure stays empty when no callback reported anything.
  return {result, run.failure};
}
