// Windows files and directories, through the calls the installation has always
// made: CreateDirectoryA with its last error, and the attribute query.
#include <windows.h>

#include "platform/failure_note.h"
#include "platform/platform.h"

DirectoryResult platformCreateDirectory(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return DirectoryCreated;
  noteFailure();
  return GetLastError() == ERROR_PATH_NOT_FOUND ? DirectoryParentMissing : DirectoryNotCreated;
}

bool platformReadAttributes(const char* path, uint32_t* attributes) {
  const DWORD bits = GetFileAttributesA(path);
  if (bits == INVALID_FILE_ATTRIBUTES) return false;
  *attributes = bits;
  return true;
}
