// The unattended installation (SETUP.EXE /S): the dialog's installation
// without any window, into the directory /D= gives or the proposed one. No box
// is shown, not even the system's for a drive without a medium: the start,
// each file, the program group and the result go to the log the administrator
// asked for, and the exit code tells how the run ended.
#include <cstring>

#include "install/install_location.h"
#include "platform/stream_ops.h"
#include "product/product_data.h"
#include "shell/install_product.h"
#include "shell/log_line.h"
#include "shell/setup_shell.h"
#include "shell/setup_switches.h"

namespace {

// ---- what the log says ----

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
    case EntryDataOutside:
      return "Cannot install file (its packed data lie outside its entry): ";
    default:
      return "Installed: ";  // EntryGood and EntryMadeDirectory
  }
}

const char* runFailureLogText(RunFailure failure) {
  switch (failure) {
    case RunNoMemory:
      return "not enough memory";
    case RunNotOpened:
      return "the setup program cannot read its own file";
    case RunNoArchive:
      return "the setup program carries no archive";
    case RunContinuedFromPrevious:
      return "the archive continues an earlier volume";
    case RunContinuesInNextVolume:
      break;
  }
  return "the archive goes on in a next volume";
}

// The last line's text for each exit code.
const char* resultText(ExtractResult exitCode) {
  switch (exitCode) {
    case ExtractDone:
      return SuccessMessage;
    case ExtractRefused:
      return "a file could not be installed.";
    case ExtractNoArchive:
      return "no archive found, or another volume needed.";
    case ExtractBadChecksum:
      return "a file did not match its checksum.";
    case ExtractTargetNotCreated:
      return "the target directory could not be created.";
    case ExtractNoMemory:
      break;
  }
  return "not enough memory.";
}

const char* groupText(GroupOutcome outcome) {
  switch (outcome) {
    case GroupMade:
      return "made";
    case GroupNoShell:
      return "not made (the system offers no shell links)";
    case GroupNoFolder:
      return "not made (no Programs folder to hold it)";
    case GroupNotWritten:
      break;
  }
  return "not made (the shell link could not be saved)";
}

// ---- the log ----

FILE* logOf(void* state) {
  return static_cast<FILE*>(state);
}

void logFile(void* state, const EntryNews& news) {
  if (news.outcome != EntrySkipped) {
    writeLogLine(logOf(state), outcomeLabel(news.outcome), news.outputName);
  }
}

void logRunFailure(void* state, RunFailure failure) {
  writeLogLine(logOf(state), "Cannot install: ", runFailureLogText(failure));
}

void logTargetNotCreated(void* state, const char* target) {
  writeLogLine(logOf(state), "Cannot create path: ", target);
}

void logNothing(void* /*state*/) {}

void logRecorded(void* state, bool recorded) {
  writeLogLine(logOf(state), "Uninstaller: ", recorded ? "written" : "not written");
}

void logGroup(void* state, GroupOutcome outcome) {
  FILE* log = logOf(state);
  if (log == nullptr) return;
  fputs("Program group ", log);
  writeLogLine(log, GroupName, ": ", groupText(outcome));
}

ExtractResult installLogged(FILE* log, const SetupSwitches& switches) {
  if (switches.targetDirTooLong) {
    writeLogLine(log, "Cannot create path: ", "/D= or /DIR= gives more than 259 characters");
    return ExtractTargetNotCreated;
  }
  if (switches.targetDir[0] != 0 && !isFullPath(switches.targetDir)) {
    writeLogLine(log, "Cannot create path: ", switches.targetDir, " (not a full path)");
    return ExtractTargetNotCreated;
  }
  char target[TargetBufferSize];
  if (switches.targetDir[0] != 0) {
    std::strcpy(target, switches.targetDir);
  } else {
    defaultInstallDir(target);
  }
  writeLogLine(log, "Target directory: ", target);
  const ProductReport report = {{.state = log, .entryDone = logFile, .runFailed = logRunFailure},
                                logTargetNotCreated,
                                logNothing,
                                logGroup,
                                logRecorded};
  return installProduct(target, GroupAsShellLink, report);
}

}  // namespace

int installUnattended(const SetupSwitches& switches) {
  // From the start: the log, too, may be on a drive without a medium.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  FILE* log;
  if (!openRunLog(switches, &log)) return ExitLogNotOpened;
  writeStartLine(log, "Setup");
  const ExtractResult exitCode = installLogged(log, switches);
  writeExitLine(log, exitCode, resultText(exitCode));
  closeStream(log);
  return exitCode;
}
