// Windows removal below the target. The file is opened for reading with the
// flags that open a name itself (where the system has links), refused when
// the handle is on a directory, a reparse point or a file with more than one
// link, and judged through that handle, with others allowed to read it only,
// so it cannot change while it is judged. Its name is then removed by
// platformRemoveBelow, which checks the way and the name right before it acts
// and never deletes through a link. A directory is removed only when the
// link-safe layer finds a real directory at the name with none but real
// directories on the way.
#include <windows.h>
// io.h and fcntl.h need the types windows.h declares.
#include <fcntl.h>
#include <io.h>

#include "platform/platform.h"
#include "platform/shared_file_rule.h"
#include "platform/win32/system_rules.h"

namespace {

bool isMissing(DWORD attributes) {
  const DWORD error = GetLastError();
  return attributes == INVALID_FILE_ATTRIBUTES &&
         (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
}

// The handle's verdict: RefusedBelow for anything but a plain file with one
// name, else KeptBelow or, when approve accepts it, RemovedBelow (to remove).
// The handle is closed either way.
BelowRemoval judgedFile(HANDLE handle, FileApproval approve, void* state) {
  BY_HANDLE_FILE_INFORMATION information;
  constexpr DWORD NoPlainFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  if (!GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & NoPlainFile) != 0 ||
      !maySetMetadataOfFile(information.nNumberOfLinks)) {
    CloseHandle(handle);
    return RefusedBelow;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "rb");
  if (file == nullptr) {
    if (descriptor < 0) CloseHandle(handle);
    if (descriptor >= 0) _close(descriptor);
    return RefusedBelow;
  }
  const bool verdict = approve(file, state);
  fclose(file);
  return verdict ? RemovedBelow : KeptBelow;
}

}  // namespace

BelowRemoval platformRemoveFileBelowIf(char* path, size_t below, FileApproval approve,
                                       void* state) {
  const DWORD attributes = GetFileAttributesA(path);
  if (isMissing(attributes)) return NothingBelow;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !platformNameTaken(path, below)) {
    return RefusedBelow;
  }
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              runningSystemRules().identifyFlags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return RefusedBelow;
  const BelowRemoval verdict = judgedFile(handle, approve, state);
  if (verdict != RemovedBelow) return verdict;
  return platformRemoveBelow(path, below) ? RemovedBelow : RefusedBelow;
}

BelowRemoval platformRemoveEmptyDirectoryBelow(const char* path, size_t below) {
  const DWORD attributes = GetFileAttributesA(path);
  if (isMissing(attributes)) return NothingBelow;
  // The name exists, so the layer makes nothing here: it only answers
  // whether a real directory stands there, reached through real ones.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !platformMakeDirectoryBelow(path, below)) {
    return RefusedBelow;
  }
  if (RemoveDirectoryA(path)) return RemovedBelow;
  return GetLastError() == ERROR_DIR_NOT_EMPTY ? KeptBelow : RefusedBelow;
}
