// The uninstaller's run: confirmation (or /S and its log), the removal of
// what the list names, the program group and the records, and then a copy
// of this program in the temporary folder that deletes the uninstaller, its
// list and the empty target once this process has ended.
#include <cstring>

#include "install/install_record.h"
#include "install/path_ops.h"
#include "install/removal.h"
#include "platform/platform.h"
#include "platform/stream_ops.h"
#include "product/product_data.h"
#include "shell/group_link.h"
#include "shell/log_line.h"
#include "shell/setup_shell.h"
#include "shell/uninstall.h"

namespace {

// What the run tells: every item to the log, and what was kept or could not
// be removed to the closing box (cut when it is full).
struct RemovalTelling {
  FILE* log;
  char box[1536];
  size_t boxLength;
};

const char* itemLabel(RemovalOutcome outcome) {
  switch (outcome) {
    case ItemRemoved:
      return "Removed: ";
    case ItemChanged:
      return "Kept (changed since it was installed): ";
    case ItemNotEmpty:
      return "Kept (not empty): ";
    case ItemNotRemoved:
      break;
  }
  return "Cannot remove: ";
}

const char* resultText(int exitCode) {
  switch (exitCode) {
    case RemovalComplete:
      return "QV Tarnivole has been removed.";
    case RemovalNoList:
      return "QV Tarnivole was not removed: the list of its files is missing or damaged.";
    case ExitRemovalCancelled:
      return "the removal was not confirmed.";
  }
  return "QV Tarnivole has been removed, except what could not be.";
}

void addToBox(RemovalTelling& telling, const char* text) {
  const size_t length = strlen(text);
  if (telling.boxLength + length + 1 > sizeof telling.box) return;
  memcpy(telling.box + telling.boxLength, text, length + 1);
  telling.boxLength += length;
}

void tellItem(void* state, const char* path, RemovalOutcome outcome) {
  RemovalTelling& telling = *static_cast<RemovalTelling*>(state);
  writeLogLine(telling.log, itemLabel(outcome), path);
  if (outcome == ItemRemoved || outcome == ItemNotEmpty) return;
  addToBox(telling, "\r\n");
  addToBox(telling, itemLabel(outcome));
  addToBox(telling, path);
}

// Appends value in decimal to text.
void appendNumber(char* text, uint32_t value) {
  char digits[11];
  char* at = digits + sizeof digits - 1;
  *at = 0;
  do *--at = static_cast<char>('0' + value % 10);
  while ((value /= 10) != 0);
  strcat(text, at);
}

// Copies this program to the temporary folder and starts the copy with the
// internal switch naming this process and the target.
bool startFinishingCopy(const char* targetDir) {
  char own[MAX_PATH], folder[MAX_PATH], copy[MAX_PATH];
  const DWORD ownLength = GetModuleFileNameA(appInstance, own, MAX_PATH);
  const DWORD folderLength = GetTempPathA(MAX_PATH, folder);
  if (ownLength == 0 || ownLength >= MAX_PATH || folderLength == 0 || folderLength >= MAX_PATH ||
      !GetTempFileNameA(folder, "TVU", 0, copy) || !CopyFileA(own, copy, FALSE)) {
    return false;
  }
  char line[2 * MAX_PATH + 32] = "\"";
  strcat(line, copy);
  strcat(line, "\" /_CLEANUP=");
  appendNumber(line, GetCurrentProcessId());
  strcat(line, " /D=");
  strcat(line, targetDir);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // Started in the temporary folder: a process whose current directory is
  // the target would keep it from being deleted.
  if (!CreateProcessA(copy, line, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                      &process)) {
    DeleteFileA(copy);
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

int removeTold(RemovalTelling& telling, const char* targetDir) {
  writeLogLine(telling.log, "Target directory: ", targetDir);
  const RemovalReport report = {&telling, tellItem};
  int exitCode = removeInstallation(targetDir, report);
  if (exitCode == RemovalNoList) {
    writeLogLine(telling.log,
                 "Cannot remove: ", "the list of installed files is missing or damaged");
    return exitCode;
  }
  writeLogLine(telling.log, "Program group ", GroupName,
               removeGroupLink() ? ": removed" : ": not found");
  removeProductRecords();
  writeLogLine(telling.log, "Records removed: ", "HKCU\\", RecordKey);
  if (startFinishingCopy(targetDir)) {
    writeLogLine(telling.log, "Removed once this program has ended: ", UninstallerFileName);
  } else {
    writeLogLine(telling.log, "Cannot remove (no copy could be started): ", UninstallerFileName);
    exitCode = RemovalIncomplete;
  }
  return exitCode;
}

}  // namespace

bool isUninstaller(char* targetDir) {
  const DWORD length = GetModuleFileNameA(appInstance, targetDir, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  cutLastComponent(targetDir);
  addTrailingSlash(targetDir);
  char list[TargetBufferSize + sizeof RemovalListFileName];
  strcpy(list, targetDir);
  strcat(list, RemovalListFileName);
  return pathExists(list) && archiveStartIn(platformOpenOwnImage()) < 0;
}

int uninstallProduct(const SetupSwitches& switches, const char* targetDir) {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  char caption[ProductNameLength + 1];
  lstrcpynA(caption, SuccessMessage, ProductNameLength + 1);
  RemovalTelling telling = {};
  if (switches.silent) {
    if (!openRunLog(switches, &telling.log)) return ExitLogNotOpened;
  } else if (MessageBoxA(nullptr, "Remove QV Tarnivole and all of its files?", caption,
                         MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return ExitRemovalCancelled;
  }
  writeStartLine(telling.log, "Removal");
  const int exitCode = removeTold(telling, targetDir);
  writeExitLine(telling.log, exitCode, resultText(exitCode));
  closeStream(telling.log);
  if (!switches.silent) {
    char box[sizeof telling.box + 128];
    strcpy(box, resultText(exitCode));
    strcat(box, telling.box);
    MessageBoxA(nullptr, box, caption,
                MB_OK | (exitCode == RemovalComplete ? MB_ICONINFORMATION : MB_ICONWARNING));
  }
  return exitCode;
}
