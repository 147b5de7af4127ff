// The unattended installation (SETUP.EXE /S): the install dialog's steps in the
// dialog's order, without any window. The target is created when missing and
// recorded, this program's archive is unpacked into it, and the Program
// Manager group is registered. No box is shown, not even the system's for a
// drive without a medium: each file and the result go to the log the
// administrator asked for, and the exit code tells how the run ended.
#include <cstring>

#include "archive/stream_ops.h"
#include "install/extraction.h"
#include "install/install_location.h"
#include "install/install_policy.h"
#include "install/path_ops.h"
#include "shell/product_texts.h"
#include "shell/program_group.h"
#include "shell/setup_switches.h"

namespace {

// Exit codes: the extraction's result codes (0 installed, 1 a file refused or
// not created, 2 no archive or another volume, 3 a checksum failed), and two
// of this mode's own.
constexpr int ExitTargetNotCreated = 4;
constexpr int ExitNoMemory = ExtractNoWindow;  // 9 for no memory, whichever allocation failed

// ---- the log ----

// The file /LOG= names, opened for appending, or none; and what the run told
// it that the result code does not show.
struct UnattendedLog {
  FILE* file;
  bool outOfMemory;  // no memory for the run's context (result 1 otherwise)
};

// One line with Windows line ends. Written through at once, so that what has
// happened is in the log even when the run is stopped.
void writeLine(UnattendedLog* log, const char* label, const char* text, const char* more = "") {
  if (log->file == nullptr) return;
  fputs(label, log->file);
  fputs(text, log->file);
  fputs(more, log->file);
  fputs("\r\n", log->file);
  fflush(log->file);
}

const char* outcomeLabel(EntryOutcome outcome) {
  switch (outcome) {
    case EntryKept:
      return "Kept as it was: ";
    case EntryRefused:
      return "Cannot install file (it needs another unpack version): ";
    case EntryNotCreated:
      return "Cannot install file (it cannot be created): ";
    case EntryDamaged:
      return "Cannot install file (its checksum does not match; removed): ";
    default:
      return "Installed: ";  // EntryGood; directories are not told
  }
}

const char* runFailureText(RunFailure failure) {
  switch (failure) {
    case RunNoMemory:
    case RunNoWindow:
      return "not enough memory";
    case RunNotOpened:
      return "the setup program cannot read its own file";
    case RunNoArchive:
      return "the setup program carries no archive";
    case RunContinuedFromPrevious:
      return "the archive continues an earlier volume";
    default:
      return "the archive goes on in a next volume";  // RunContinuesInNextVolume
  }
}

const char* resultText(int exitCode) {
  switch (exitCode) {
    case ExtractDone:
      return SuccessMessage;
    case ExtractRefused:
      return "a file could not be installed.";
    case ExtractNoArchive:
      return "no archive found, or another volume needed.";
    case ExtractBadChecksum:
      return "a file did not match its checksum.";
    case ExitTargetNotCreated:
      return "the target directory could not be created.";
    default:
      return "not enough memory.";  // ExitNoMemory
  }
}

void logFile(void* state, EntryOutcome outcome, const char* outputName) {
  writeLine(static_cast<UnattendedLog*>(state), outcomeLabel(outcome), outputName);
}

void logRunFailure(void* state, RunFailure failure) {
  UnattendedLog* log = static_cast<UnattendedLog*>(state);
  if (failure == RunNoMemory) log->outOfMemory = true;
  writeLine(log, "Cannot install: ", runFailureText(failure));
}

// ---- the run ----

// The dialog's steps after OK, in its order; returns the exit code.
int installInto(char* target, UnattendedLog* log) {
  writeLine(log, "Target directory: ", target);
  if (!createAndRecordInstallDir(target)) {
    writeLine(log, "Cannot create path: ", target);
    return ExitTargetNotCreated;
  }
  char archivePath[MAX_PATH];
  GetModuleFileNameA(appInstance, archivePath, MAX_PATH);
  const InstallLog hooks = {.state = log, .fileDone = logFile, .runFailed = logRunFailure};
  const int result = extractArchiveLogged(hooks, archivePath, target);
  if (log->outOfMemory) return ExitNoMemory;
  if (result != ExtractDone) return result;
  addTrailingSlash(target);
  registerProgramGroup(target);
  return ExtractDone;
}

}  // namespace

int installUnattended(const SetupSwitches& switches) {
  // From the start: the log, too, may be on a drive without a medium.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  UnattendedLog log = {};
  if (switches.logPath[0] != 0) log.file = openShared(switches.logPath, "ab", ShareDenyNone);

  int exitCode = ExitTargetNotCreated;
  if (switches.targetDirTooLong) {
    writeLine(&log, "Cannot create path: ", "/D= gives more than 259 characters");
  } else {
    char target[TargetBufferSize];
    if (switches.targetDir[0] != 0) {
      std::strcpy(target, switches.targetDir);
    } else {
      defaultInstallDir(target);
    }
    exitCode = installInto(target, &log);
  }
  const char code[] = {static_cast<char>('0' + exitCode), ':', ' ', 0};
  writeLine(&log, "Exit code ", code, resultText(exitCode));
  closeStream(log.file);
  return exitCode;
}
