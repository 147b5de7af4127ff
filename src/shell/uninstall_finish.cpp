// The end of a removal, run by the uninstaller's copy in the temporary
// folder: a running program's file cannot be deleted, so the uninstaller
// starts this copy and ends; the copy waits for it, then deletes the
// uninstaller and its list through the link-safe layer, and the target
// directory when nothing is left in it. The copy's own file is handed to
// MoveFileExA to be deleted at the next start of the system; that call exists
// on the NT family only (and needs the right to write the machine's pending
// renames), so elsewhere the copy stays in the temporary folder, which the
// system's disk cleanup empties.
#include <cstring>

#include "install/path_ops.h"
#include "platform/platform.h"
#include "product/product_data.h"
#include "shell/setup_shell.h"
#include "shell/uninstall.h"

namespace {

// How long the uninstaller's end is awaited, and a file it still holds retried.
constexpr DWORD WaitForUninstaller = 60000;
constexpr int RemovalTries = 50;
constexpr DWORD RetryPause = 100;

void removeFileBelow(char* path, size_t below, const char* name) {
  strcpy(path + below, name);
  for (int tries = 0;
       tries < RemovalTries && platformNameTaken(path, below) && !platformRemoveBelow(path, below);
       ++tries) {
    Sleep(RetryPause);
  }
}

void deleteOwnFileAtRestart() {
  using MoveFileExCall = BOOL(WINAPI*)(const char*, const char*, DWORD);
  const auto moveFileEx = reinterpret_cast<MoveFileExCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "MoveFileExA")));
  char own[MAX_PATH];
  const DWORD length = GetModuleFileNameA(appInstance, own, MAX_PATH);
  if (moveFileEx != nullptr && length > 0 && length < MAX_PATH) {
    moveFileEx(own, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  }
}

}  // namespace

int finishRemoval(const SetupSwitches& switches) {
  HANDLE uninstaller = OpenProcess(SYNCHRONIZE, FALSE, switches.removalProcess);
  if (uninstaller != nullptr) {
    WaitForSingleObject(uninstaller, WaitForUninstaller);
    CloseHandle(uninstaller);
  }
  char path[TargetBufferSize + sizeof RemovalListFileName + 1];
  strcpy(path, switches.targetDir);
  addTrailingSlash(path);
  const size_t below = strlen(path);
  if (isFullPath(path)) {
    removeFileBelow(path, below, UninstallerFileName);
    removeFileBelow(path, below, RemovalListFileName);
    // The target itself, below its parent: removed only when it is an empty
    // directory and no link.
    path[below - 1] = 0;
    const char* parentEnd = strrchr(path, '\\');
    if (parentEnd != nullptr && parentEnd[1] != 0) {
      platformRemoveEmptyDirectoryBelow(path, parentEnd + 1 - path);
    }
  }
  deleteOwnFileAtRestart();
  return 0;
}
