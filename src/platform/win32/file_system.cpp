// Windows files and directories, through the calls the installation has always
// made: CreateDirectoryA with its last error, the attribute calls, DeleteFileA
// on the Windows 95 family and the shell's delete on the NT family, and the
// file time calls that keep the creation and last access times.
//
// shell32 is loaded when the first file is deleted rather than imported: its
// own helpers would otherwise be loaded with the program, from the program's
// folder, before the setup program restricts the DLL search to the system
// directory.
#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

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

bool platformWriteAttributes(const char* path, uint32_t attributes) {
  return SetFileAttributesA(path, attributes) != 0;
}

namespace {

using FileOperationCall = int(WINAPI*)(SHFILEOPSTRUCTA*);

// The shell's SHFileOperationA, or null when shell32 cannot be loaded. The
// library stays loaded for the rest of the process.
FileOperationCall shellFileOperation() {
  HMODULE shell = LoadLibraryA("shell32.dll");
  if (shell == nullptr) return nullptr;
  return reinterpret_cast<FileOperationCall>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SHFileOperationA")));
}

}  // namespace

bool platformDeleteFile(char* path) {
  // Bit 31 of the version value is set on the Windows 95 family.
  if ((GetVersion() & 0x80000000u) != 0) return DeleteFileA(path) != 0;
  const FileOperationCall fileOperation = shellFileOperation();
  if (fileOperation == nullptr) return false;
  // The shell takes a list of names, ended by an empty one: a second NUL.
  path[lstrlenA(path) + 1] = '\0';
  SHFILEOPSTRUCTA operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = path;
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  return fileOperation(&operation) == 0;
}

bool platformSetWriteTime(const char* path, uint32_t dosDateTime) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME created, accessed, written, local;
  bool done = false;
  if (GetFileTime(file, &created, &accessed, &written) &&
      DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16),
                            static_cast<WORD>(dosDateTime & 0xFFFF), &local) &&
      LocalFileTimeToFileTime(&local, &written)) {
    done = SetFileTime(file, &created, &accessed, &written) != 0;
  }
  CloseHandle(file);
  return done;
}
