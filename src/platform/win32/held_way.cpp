#include "platform/win32/held_way.h"

#include <winternl.h>

#include <cstring>

#include "platform/failure_note.h"
#include "platform/win32/kernel_call.h"
#include "platform/win32/name_evidence.h"
#include "platform/win32/system_rules.h"

namespace {

using CreateFileCall = decltype(&NtCreateFile);
using StatusToErrorCall = decltype(&RtlNtStatusToDosError);
using SetInformationCall = decltype(&NtSetInformationFile);

// The bits a file's attributes may be given (SetFileAttributes takes the same).
constexpr DWORD SettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                     FILE_ATTRIBUTE_TEMPORARY;

constexpr NTSTATUS StatusNotADirectory = static_cast<NTSTATUS>(0xC0000103);

CreateFileCall relativeOpen() {
  return ntdllCall<CreateFileCall>("NtCreateFile");
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// Leaves the system's reason for the status as the thread's last error.
void setLastErrorFrom(NTSTATUS status) {
  const auto statusToError = ntdllCall<StatusToErrorCall>("RtlNtStatusToDosError");
  SetLastError(statusToError != nullptr ? statusToError(status) : ERROR_ACCESS_DENIED);
}

// Opens length bytes of name in directory; the name is widened as the file
// calls widen it.
HANDLE openIn(HANDLE directory, const char* name, size_t length, ACCESS_MASK access,
              ULONG disposition, ULONG options, NTSTATUS* status) {
  wchar_t wide[MAX_PATH];
  const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  const int wideLength =
      MultiByteToWideChar(codePage, 0, name, static_cast<int>(length), wide, MAX_PATH);
  *status = static_cast<NTSTATUS>(0xC0000033);  // STATUS_OBJECT_NAME_INVALID
  if (wideLength <= 0) return INVALID_HANDLE_VALUE;
  UNICODE_STRING unicodeName;
  unicodeName.Buffer = wide;
  unicodeName.Length = static_cast<USHORT>(wideLength * sizeof(wchar_t));
  unicodeName.MaximumLength = unicodeName.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &unicodeName, OBJ_CASE_INSENSITIVE, directory, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE opened = INVALID_HANDLE_VALUE;
  *status =
      relativeOpen()(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr,
                     FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, disposition,
                     options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  return NT_SUCCESS(*status) ? opened : INVALID_HANDLE_VALUE;
}

// Opens and checks the directory from start to end of path below the last
// directory held, and holds it.
bool holdNext(HeldWay& way, const char* path, size_t below, size_t start, size_t end,
              bool createMissing) {
  constexpr ACCESS_MASK Access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
  NTSTATUS status;
  HANDLE directory = openIn(way.directories[way.count - 1], path + start, end - start, Access,
                            createMissing ? FILE_OPEN_IF : FILE_OPEN, FILE_DIRECTORY_FILE, &status);
  if (directory == INVALID_HANDLE_VALUE) {
    if (status == StatusNotADirectory) {
      noteRefusal(RefusedFileOnTheWay);
    } else {
      setLastErrorFrom(status);
      noteFailure();
    }
    return false;
  }
  char named[MAX_PATH];
  memcpy(named, path, end);
  named[end] = '\0';
  if (!isTheNameItself(directory, named, below)) {
    CloseHandle(directory);
    noteRefusal(RefusedLinkOnTheWay);
    return false;
  }
  way.directories[way.count++] = directory;
  return true;
}

}  // namespace

bool holdsWayBelowTarget() {
  return holdsDirectoriesBelowTarget(GetVersion(), relativeOpen() != nullptr);
}

HeldWay::~HeldWay() {
  while (count > 0) CloseHandle(directories[--count]);
}

bool holdWay(HeldWay& way, const char* path, size_t below, size_t end, bool createMissing) {
  if (end >= MAX_PATH || below > end) return false;
  char target[MAX_PATH] = ".";  // an empty target part: the current directory
  if (below > 0) {
    memcpy(target, path, below);
    target[below] = '\0';
  }
  HANDLE held =
      CreateFileA(target, FILE_LIST_DIRECTORY | FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    noteFailure();
    return false;
  }
  way.directories[way.count++] = held;
  size_t start = below;
  for (size_t at = below; at <= end; ++at) {
    if (at < end && !isSeparator(path[at])) continue;
    if (at > start && !holdNext(way, path, below, start, at, createMissing)) return false;
    start = at + 1;
  }
  return true;
}

// The name, like every name in a held directory, as the link itself.
HANDLE openName(const HeldWay& way, const char* name, ACCESS_MASK access, ULONG disposition,
                ULONG options) {
  NTSTATUS status;
  HANDLE opened = openIn(way.directories[way.count - 1], name, strlen(name), access, disposition,
                         options, &status);
  if (opened == INVALID_HANDLE_VALUE) setLastErrorFrom(status);
  return opened;
}

HANDLE createFileInLastHeld(const HeldWay& way, const char* name) {
  return openName(way, name, GENERIC_READ | GENERIC_WRITE, FILE_CREATE, FILE_NON_DIRECTORY_FILE);
}

HANDLE openInLastHeld(const HeldWay& way, const char* name, ACCESS_MASK access) {
  return openName(way, name, access, FILE_OPEN, 0);
}

void setAttributesThrough(HANDLE handle, DWORD attributes) {
  const auto setInformation = ntdllCall<SetInformationCall>("NtSetInformationFile");
  if (setInformation == nullptr) return;
  // Zero times are left as they are; FILE_ATTRIBUTE_NORMAL stands for no bit.
  FILE_BASIC_INFORMATION basic = {};
  basic.FileAttributes = (attributes & SettableAttributes) | FILE_ATTRIBUTE_NORMAL;
  IO_STATUS_BLOCK io;
  setInformation(handle, &io, &basic, sizeof basic, FileBasicInformation);
}
