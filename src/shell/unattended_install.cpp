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

void logGroup(void* state, GroupOutcome outcome) {
  FILE* log = logOf(state);
  if (log == nullptr) return;
  fputs("Program group ", log);
  writeLogLine(log, GroupName, ": ", groupText(outcome));
}

// Two decimal digits of value (0..99) at text.
void putTwoDigits(char* text, int value) {
  text[0] = static_cast<char>('0' + value / 10);
  text[1] = static_cast<char>('0' + value % 10);
}

// "Setup started YYYY-MM-DD HH:MM:SS: QV Tarnivole 2.21, command line: ...",
// in local time, written by hand: the runtime's formatted printing would
// outweigh the rest of the log.
void writeStartLine(FILE* log) {
  if (log == nullptr) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[] = "YYYY-MM-DD HH:MM:SS";
  putTwoDigits(stamp, now.wYear / 100);
  putTwoDigits(stamp + 2, now.wYear % 100);
  putTwoDigits(stamp + 5, now.wMonth);
  putTwoDigits(stamp + 8, now.wDay);
  putTwoDigits(stamp + 11, now.wHour);
  putTwoDigits(stamp + 14, now.wMinute);
  putTwoDigits(stamp + 17, now.wSecond);
  char product[ProductNameLength + 1];
  std::memcpy(product, SuccessMessage, ProductNameLength);
  product[ProductNameLength] = 0;
  fputs("Setup started ", log);
  fputs(stamp, log);
  fputs(": ", log);
  fputs(product, log);
  fputs(" ", log);
  fputs(VersionNumber, log);
  writeLogLine(log, ", command line: ", GetCommandLineA());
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
                                logGroup};
  return installProduct(target, GroupAsShellLink, report);
}

}  // namespace

int installUnattended(const SetupSwitches& switches) {
  // From the start: the log, too, may be on a drive without a medium.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  FILE* log = nullptr;
  // A log that was asked for and cannot be written would leave the run
  // unaccounted for: nothing is installed then.
  if (switches.logPathTooLong) return ExitLogNotOpened;
  if (switches.logPath[0] != 0) {
    log = openShared(switches.logPath, "ab", ShareDenyNone);
    if (log == nullptr) return ExitLogNotOpened;
  }
  writeStartLine(log);
  const ExtractResult exitCode = installLogged(log, switches);
  const char code[] = {static_cast<char>('0' + exitCode), ':', ' ', 0};
  writeLogLine(log, "Exit code ", code, resultText(exitCode));
  closeStream(log);
  return exitCode;
}
