// Windows names below the target directory. On systems with links (Windows
// 2000 on, see system_rules.h) creating a file or a directory and setting
// time and attributes go through the way to the name held open (held_way.h):
// each directory between the target and the name is held while it is checked
// to be a directory that is no link (a reparse point that redirects: a
// symbolic link, a junction or a mount point), and the name is created or
// opened relative to the last one held. The Windows 95 family and NT 4.0 have
// no links, and the 95 family no relative open: there the documented calls
// take whole paths, each operation checks every directory on the way right
// before it acts, and a name's attributes tell what stands at it. Looking at
// and removing what stands at a name names it whole everywhere: on systems
// with links it is opened with FILE_FLAG_OPEN_REPARSE_POINT, which gives a
// handle on a link itself, to see whether it is a link (name_evidence.h), and
// while a way is held its directories cannot be swapped.
//
// Wine 8 (where the tests run) differs in ways that matter here: it shows a
// symbolic link to a directory as a directory with the reparse attribute, but
// a link to a file as that file and a link to nothing as nothing; it opens
// what a link points to even with FILE_FLAG_OPEN_REPARSE_POINT; DeleteFileA,
// RemoveDirectoryA and the shell's delete remove what a link points to; and
// a directory held open can still be renamed by a host program. So a handle
// counts as the name itself only when its final path (the one the system
// resolved) is the target's followed by the name, and a link is deleted only
// through a handle that carries the reparse attribute, a handle on the link
// itself. Under Wine neither ever holds for a link: it stays, and a new file
// cannot be created over it (creating a new file never follows a link, not
// even one to nothing).
//
// shell32 is loaded when the first file is deleted rather than imported: its
// own helpers would otherwise be loaded with the program, from the program's
// folder, before the setup program restricts the DLL search to the system
// directory.
#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstring>

#include "platform/failure_note.h"
#include "platform/platform.h"
#include "platform/shared_file_rule.h"
#include "platform/win32/held_way.h"
#include "platform/win32/kernel_call.h"
#include "platform/win32/link_verdict.h"
#include "platform/win32/name_evidence.h"
#include "platform/win32/system_rules.h"

namespace {

// From Windows Vista on; looked up at run time so that older systems start.
using SetInformationCall = decltype(&SetFileInformationByHandle);
using FileOperationCall = int(WINAPI*)(SHFILEOPSTRUCTA*);

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// A directory that is no link: no reparse point, or one whose listed tag does
// not redirect.
bool isRealDirectory(const char* path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  WIN32_FIND_DATAA listing;
  return listingOf(path, &listing) &&
         listedAsPlainReparsePoint(listing.dwFileAttributes, listedReparseTag(listing));
}

// ---- directories between the target and the name ----

// Why a directory on the way is not a real one: a link or a file is the
// walk's own refusal, a name that cannot be read the system's.
void noteWhyNotReached(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    noteFailure();
  } else {
    noteRefusal((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? RefusedLinkOnTheWay
                                                                 : RefusedFileOnTheWay);
  }
}

// True when each directory between the target and the name is a real
// directory; with createMissing a missing one is made first, parents first.
bool reachName(const char* path, size_t below, bool createMissing) {
  const size_t length = strlen(path);
  if (length >= MAX_PATH || below > length) return false;
  char directory[MAX_PATH];
  for (size_t end = below; end < length; ++end) {
    if (!isSeparator(path[end])) continue;
    memcpy(directory, path, end);
    directory[end] = '\0';
    DWORD attributes = GetFileAttributesA(directory);
    if (attributes == INVALID_FILE_ATTRIBUTES && createMissing &&
        CreateDirectoryA(directory, nullptr)) {
      attributes = GetFileAttributesA(directory);
    }
    if (!isRealDirectory(directory, attributes)) {
      noteWhyNotReached(attributes);
      return false;
    }
  }
  return true;
}

// Where the name's last component starts.
size_t lastComponentStart(const char* path, size_t below) {
  size_t start = below;
  for (size_t at = below; path[at] != '\0'; ++at) {
    if (isSeparator(path[at])) start = at + 1;
  }
  return start;
}

// Reaches the directory the name is in: held last in way where the system
// holds the way, else checked by whole paths (way stays empty).
bool reachParent(HeldWay& way, const char* path, size_t below, bool createMissing) {
  if (!holdsWayBelowTarget()) return reachName(path, below, createMissing);
  const size_t start = lastComponentStart(path, below);
  return holdWay(way, path, below, start > below ? start - 1 : below, createMissing);
}

// ---- what stands at the name ----

// StandsSharedFile: a file with more than one link (shared_file_rule.h).
enum Standing {
  StandsNothing,
  StandsFile,
  StandsSharedFile,
  StandsDirectory,
  StandsLink,
  StandsOutOfReach
};

// The number of names the file has; a count that cannot be read counts as
// many, so nothing is set through it.
uint32_t linkCountOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return UINT32_MAX;
  return information.nNumberOfLinks;
}

// Systems without links (the 95 family, NT 4.0) give every file one name.
uint32_t linkCountAt(const char* path) {
  const SystemRules rules = runningSystemRules();
  if (!rules.identifiesLinks) return 1;
  HANDLE file = CreateFileA(path, 0, rules.identifyShare, nullptr, OPEN_EXISTING,
                            rules.identifyFlags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return UINT32_MAX;
  const uint32_t links = linkCountOf(file);
  CloseHandle(file);
  return links;
}

// Where the system has no links, the attributes tell what stands at the name.
Standing standingAt(const char* path, size_t below) {
  if (!reachName(path, below, false)) return StandsOutOfReach;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return StandsNothing;
  const SystemRules rules = runningSystemRules();
  uint32_t links = 1;
  if (rules.identifiesLinks) {
    // No access asked for: the handle only answers what it is open on.
    HANDLE entry = CreateFileA(path, 0, rules.identifyShare, nullptr, OPEN_EXISTING,
                               rules.identifyFlags, nullptr);
    if (entry == INVALID_HANDLE_VALUE) return StandsLink;  // nothing to tell it is not one
    const bool itself = isTheNameItself(entry, path, below);
    links = linkCountOf(entry);
    CloseHandle(entry);
    if (!itself) return StandsLink;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return StandsDirectory;
  return maySetMetadataOfFile(links) ? StandsFile : StandsSharedFile;
}

// ---- removing ----

// Deletes the link through a handle on the link itself, never what it points
// to; false where the system opens what it points to (Wine) or cannot mark a
// handle for deletion (before Vista).
bool removeLink(const char* path) {
  const auto setInformation = kernelCall<SetInformationCall>("SetFileInformationByHandle");
  if (setInformation == nullptr) return false;
  const SystemRules rules = runningSystemRules();
  HANDLE link = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES, rules.identifyShare, nullptr,
                            OPEN_EXISTING, rules.identifyFlags, nullptr);
  if (link == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  bool removed = false;
  if (GetFileInformationByHandle(link, &information) &&
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    removed = setInformation(link, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  }
  CloseHandle(link);
  return removed;
}

// The shell's SHFileOperationA, or null when shell32 cannot be loaded. The
// library stays loaded for the rest of the process.
FileOperationCall shellFileOperation() {
  HMODULE shell = LoadLibraryA("shell32.dll");
  if (shell == nullptr) return nullptr;
  return reinterpret_cast<FileOperationCall>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SHFileOperationA")));
}

// A file is made writable, since Windows deletes no read-only file, and
// deleted by DeleteFileA on the Windows 95 family and by the shell's delete
// on the NT family.
bool removePlainFile(char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  if (runningSystemRules().fileRemoval == FileRemoval::DeleteFile) return DeleteFileA(path) != 0;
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

// ---- time and attributes ----

// An MS-DOS date and time, read as local time, as a file time.
bool writeTimeOf(uint32_t dosDateTime, FILETIME* written) {
  FILETIME local;
  return DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16),
                               static_cast<WORD>(dosDateTime & 0xFFFF), &local) &&
         LocalFileTimeToFileTime(&local, written);
}

// Opened for writing, so a read-only file (and a directory) keeps its time;
// the creation and last access times are given back as they were.
void setWriteTime(const char* path, uint32_t dosDateTime) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILETIME created, accessed, written;
  if (GetFileTime(file, &created, &accessed, &written) && writeTimeOf(dosDateTime, &written)) {
    SetFileTime(file, &created, &accessed, &written);
  }
  CloseHandle(file);
}

// Through a handle on the name in its held directory: nothing through a link
// or a file with more than one name; a read-only file and a directory keep
// their time, as they do by whole paths.
void setTimeAndAttributesHeld(const char* path, size_t below, uint32_t dosDateTime,
                              uint32_t attributes) {
  HeldWay way;
  if (!reachParent(way, path, below, false)) return;
  const char* name = path + lastComponentStart(path, below);
  HANDLE entry = openInLastHeld(way, name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  if (entry == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION information;
  if (lastHeldHoldsName(way, name, entry) && GetFileInformationByHandle(entry, &information)) {
    const DWORD standing = information.dwFileAttributes;
    const bool directory = (standing & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (directory || maySetMetadataOfFile(information.nNumberOfLinks)) {
      FILETIME written;
      if (!directory && (standing & FILE_ATTRIBUTE_READONLY) == 0 &&
          writeTimeOf(dosDateTime, &written)) {
        SetFileTime(entry, nullptr, nullptr, &written);
      }
      setAttributesThrough(entry, attributes);
    }
  }
  CloseHandle(entry);
}

}  // namespace

void platformTranslateNamesBelow(NameTranslation /*translation*/) {
  // The ANSI calls read stored names in the system's code page.
}

bool platformNameTaken(const char* path, size_t below) {
  const Standing standing = standingAt(path, below);
  return standing != StandsNothing && standing != StandsOutOfReach;
}

bool platformRemoveBelow(char* path, size_t below) {
  switch (standingAt(path, below)) {
    case StandsLink:
      return removeLink(path);
    case StandsFile:
      return removePlainFile(path);
    case StandsSharedFile: {
      const bool readOnly = (GetFileAttributesA(path) & FILE_ATTRIBUTE_READONLY) != 0;
      return mayClearReadOnlyToRemove(linkCountAt(path), readOnly) && removePlainFile(path);
    }
    default:
      return false;
  }
}

FILE* platformCreateFileAnew(char* path, size_t below) {
  HeldWay way;
  if (!reachParent(way, path, below, true)) return nullptr;
  platformRemoveBelow(path, below);
  HANDLE file = way.count > 0 ? createFileInLastHeld(way, path + lastComponentStart(path, below))
                              : CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (standingAt(path, below) == StandsDirectory) {
      noteRefusal(RefusedDirectoryAtName);
    } else {
      SetLastError(error);
      noteFailure();
    }
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(file);
    return nullptr;
  }
  FILE* stream = _fdopen(descriptor, "w+b");
  if (stream == nullptr) _close(descriptor);
  return stream;
}

bool platformMakeDirectoryBelow(const char* path, size_t below) {
  if (holdsWayBelowTarget()) {
    HeldWay way;
    return holdWay(way, path, below, strlen(path), true);
  }
  if (!reachName(path, below, true)) return false;
  CreateDirectoryA(path, nullptr);
  return standingAt(path, below) == StandsDirectory;
}

void platformSetTimeAndAttributesBelow(const char* path, size_t below, uint32_t dosDateTime,
                                       uint32_t attributes) {
  if (holdsWayBelowTarget()) {
    setTimeAndAttributesHeld(path, below, dosDateTime, attributes);
    return;
  }
  const Standing standing = standingAt(path, below);
  if (standing != StandsFile && standing != StandsDirectory) return;
  setWriteTime(path, dosDateTime);
  SetFileAttributesA(path, attributes);
}
