// The way below the target held open, through ntdll's calls: relative opens,
// the checks of what a handle is open on, and attributes set through it.
#include "platform/win32/held_way.h"

#include <winternl.h>

#include <cstring>

#include "platform/failure_note.h"
#include "platform/win32/kernel_call.h"
#include "platform/win32/link_verdict.h"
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

using QueryObjectCall = decltype(&NtQueryObject);
using QueryDirectoryCall = NTSTATUS(NTAPI*)(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID,
                                            PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS,
                                            BOOLEAN, PUNICODE_STRING, BOOLEAN);

// Room for the system's name of a 259-character path
// (\Device\HarddiskVolume1\... or Wine's \??\C:\...), with a generous margin
// for the volume's name.
constexpr size_t NameSize = 1024;

constexpr NTSTATUS StatusInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS StatusNameInvalid = static_cast<NTSTATUS>(0xC0000033);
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

// A name as the system's calls take it: length bytes widened as the file
// calls widen them, in text.
struct WideName {
  wchar_t text[MAX_PATH];
  UNICODE_STRING string;
};

bool widen(const char* name, size_t length, WideName* wide) {
  const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  const int wideLength =
      MultiByteToWideChar(codePage, 0, name, static_cast<int>(length), wide->text, MAX_PATH);
  if (wideLength <= 0) return false;
  wide->string.Buffer = wide->text;
  wide->string.Length = static_cast<USHORT>(wideLength * sizeof(wchar_t));
  wide->string.MaximumLength = wide->string.Length;
  return true;
}

HANDLE openIn(HANDLE directory, WideName& name, ACCESS_MASK access, ULONG disposition,
              ULONG options, NTSTATUS* status) {
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name.string, OBJ_CASE_INSENSITIVE, directory, nullptr);
  IO_STATUS_BLOCK io;
  HANDLE opened = INVALID_HANDLE_VALUE;
  *status =
      relativeOpen()(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr,
                     FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, disposition,
                     options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT, nullptr, 0);
  return NT_SUCCESS(*status) ? opened : INVALID_HANDLE_VALUE;
}

// What the directory lists at the name is what opened is open on: the same
// file identity, and no link. Wine opens what a link points to even when
// asked for the link itself, and a host program can swap a link in after the
// open; then the listing shows the link, or another identity. Where the
// system lists no identities (Windows 2000, which opens a link itself, so the
// handle's attributes tell) or lists none for this volume (zero), it does not
// tell against the handle. Each held directory is listed once: Windows keeps
// a handle's first search name.
bool listedAsOpened(HANDLE directory, WideName& name, const BY_HANDLE_FILE_INFORMATION& opened) {
  const auto queryDirectory = ntdllCall<QueryDirectoryCall>("NtQueryDirectoryFile");
  if (queryDirectory == nullptr) return false;
  alignas(FILE_ID_BOTH_DIR_INFORMATION)
      BYTE buffer[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + MAX_PATH * sizeof(wchar_t)];
  IO_STATUS_BLOCK io;
  const NTSTATUS status =
      queryDirectory(directory, nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
                     FileIdBothDirectoryInformation, TRUE, &name.string, TRUE);
  if (status == StatusInvalidInfoClass) {
    return (opened.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
  }
  if (!NT_SUCCESS(status)) return false;
  const auto& listed = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(buffer);
  // A reparse point's tag is listed in place of the extended attributes' size.
  if ((listed.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      !listedAsPlainReparsePoint(listed.FileAttributes, listed.EaSize)) {
    return false;
  }
  return listed.FileId.QuadPart == 0 ||
         (static_cast<DWORD>(listed.FileId.LowPart) == opened.nFileIndexLow &&
          static_cast<DWORD>(listed.FileId.HighPart) == opened.nFileIndexHigh);
}

// The system's name for what handle is open on, as text in buffer.
bool objectName(HANDLE handle, wchar_t* buffer) {
  const auto queryObject = ntdllCall<QueryObjectCall>("NtQueryObject");
  if (queryObject == nullptr) return false;
  // An OBJECT_NAME_INFORMATION: the name's UNICODE_STRING, then its characters.
  alignas(UNICODE_STRING) BYTE information[sizeof(UNICODE_STRING) + NameSize * sizeof(wchar_t)];
  ULONG length = 0;
  if (!NT_SUCCESS(
          queryObject(handle, ObjectNameInformation, information, sizeof information, &length))) {
    return false;
  }
  const UNICODE_STRING& name = *reinterpret_cast<const UNICODE_STRING*>(information);
  const size_t characters = name.Length / sizeof(wchar_t);
  if (characters == 0 || characters >= NameSize) return false;
  memcpy(buffer, name.Buffer, name.Length);
  buffer[characters] = L'\0';
  return true;
}

// The system names what opened is open on as the directory followed by the
// name: it resolved no link on the way (Wine names what a link led to).
bool namedInDirectory(HANDLE directory, const WideName& name, HANDLE opened) {
  wchar_t expected[NameSize], named[NameSize];
  if (!objectName(directory, expected) || !objectName(opened, named)) return false;
  size_t length = lstrlenW(expected);
  if (expected[length - 1] != L'\\') expected[length++] = L'\\';
  const size_t characters = name.string.Length / sizeof(wchar_t);
  if (length + characters >= NameSize) return false;
  memcpy(expected + length, name.text, name.string.Length);
  expected[length + characters] = L'\0';
  return isSamePath(expected, named);
}

// True when opened, opened at name in directory, is open on the name itself.
bool isNameIn(HANDLE directory, WideName& name, HANDLE opened) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(opened, &information) &&
         listedAsOpened(directory, name, information) && namedInDirectory(directory, name, opened);
}

// Opens and checks the directory from start to end of path below the last
// directory held, and holds it.
bool holdNext(HeldWay& way, const char* path, size_t start, size_t end, bool createMissing) {
  constexpr ACCESS_MASK Access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
  HANDLE parent = way.directories[way.count - 1];
  WideName name;
  HANDLE directory = INVALID_HANDLE_VALUE;
  NTSTATUS status = StatusNameInvalid;
  if (widen(path + start, end - start, &name)) {
    directory = openIn(parent, name, Access, createMissing ? FILE_OPEN_IF : FILE_OPEN,
                       FILE_DIRECTORY_FILE, &status);
  }
  if (directory == INVALID_HANDLE_VALUE) {
    if (status == StatusNotADirectory) {
      noteRefusal(RefusedFileOnTheWay);
    } else {
      setLastErrorFrom(status);
      noteFailure();
    }
    return false;
  }
  if (!isNameIn(parent, name, directory)) {
    CloseHandle(directory);
    noteRefusal(RefusedLinkOnTheWay);
    return false;
  }
  way.directories[way.count++] = directory;
  return true;
}

// The name, like every name in a held directory, as the link itself.
HANDLE openName(const HeldWay& way, const char* name, ACCESS_MASK access, ULONG disposition,
                ULONG options) {
  WideName wide;
  NTSTATUS status = StatusNameInvalid;
  HANDLE opened = INVALID_HANDLE_VALUE;
  if (widen(name, strlen(name), &wide)) {
    opened = openIn(way.directories[way.count - 1], wide, access, disposition, options, &status);
  }
  if (opened == INVALID_HANDLE_VALUE) setLastErrorFrom(status);
  return opened;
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
    if (at > start && !holdNext(way, path, start, at, createMissing)) return false;
    start = at + 1;
  }
  return true;
}

HANDLE createFileInLastHeld(const HeldWay& way, const char* name) {
  return openName(way, name, GENERIC_READ | GENERIC_WRITE, FILE_CREATE, FILE_NON_DIRECTORY_FILE);
}

HANDLE openInLastHeld(const HeldWay& way, const char* name, ACCESS_MASK access) {
  return openName(way, name, access, FILE_OPEN, 0);
}

bool lastHeldHoldsName(const HeldWay& way, const char* name, HANDLE opened) {
  WideName wide;
  return widen(name, strlen(name), &wide) && isNameIn(way.directories[way.count - 1], wide, opened);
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
