// Windows names below the target directory. The documented calls take whole
// paths, so each operation checks right before it acts: every directory
// between the target and the name must be a directory that is no link (a
// reparse point that redirects: a symbolic link, a junction or a mount point),
// and on systems with links (Windows 2000 on, see system_rules.h) what stands
// at the name is opened with FILE_FLAG_OPEN_REPARSE_POINT, which gives a
// handle on a link itself, to see whether it is a link (link_verdict.h). The
// Windows 95 family and NT 4.0 have no links: there a name's attributes tell
// what stands at it, and no handle is opened with flags they do not know.
//
// Wine 8 (where the tests run) differs in ways that matter here: it shows a
// symbolic link to a directory as a directory with the reparse attribute, but
// a link to a file as that file and a link to nothing as nothing; it opens
// what a link points to even with FILE_FLAG_OPEN_REPARSE_POINT; and
// DeleteFileA, RemoveDirectoryA and the shell's delete remove what a link
// points to. So a handle counts as the name itself only when its final path
// (the one the system resolved) is the target's followed by the name, and a
// link is deleted only through a handle that carries the reparse attribute,
// a handle on the link itself. Under Wine neither ever holds for a link: it
// stays, and a new file cannot be created over it (CREATE_NEW never follows a
// link, not even one to nothing).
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
#include "platform/win32/kernel_call.h"
#include "platform/win32/link_verdict.h"
#include "platform/win32/system_rules.h"

namespace {

// From Windows Vista on; looked up at run time so that older systems start.
using FinalPathCall = decltype(&GetFinalPathNameByHandleW);
using SetInformationCall = decltype(&SetFileInformationByHandle);
using FileOperationCall = int(WINAPI*)(SHFILEOPSTRUCTA*);

// Room for a final path in the system's own form (\Device\HarddiskVolume1\...)
// of a 259-character path, with a generous margin for the volume's name.
constexpr DWORD FinalPathSize = 1024;

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// What the directory lists at the name: false when it lists nothing there.
bool listingOf(const char* path, WIN32_FIND_DATAA* listing) {
  HANDLE find = FindFirstFileA(path, listing);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

// The reparse tag is listed with the name (dwReserved0) where the attributes
// say it is a reparse point.
DWORD listedReparseTag(const WIN32_FIND_DATAA& listing) {
  return (listing.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? listing.dwReserved0 : 0;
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

// ASCII letters in either case and both separators count as the same, as the
// file system finds names; any other difference counts.
wchar_t folded(wchar_t c) {
  if (c == L'/') return L'\\';
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool samePath(const wchar_t* one, const wchar_t* other) {
  for (; *one != '\0' && folded(*one) == folded(*other); ++one, ++other) {
  }
  return folded(*one) == folded(*other);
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

bool finalPathOf(FinalPathCall finalPath, HANDLE handle, wchar_t* buffer) {
  const DWORD length = finalPath(handle, buffer, FinalPathSize, VOLUME_NAME_NT);
  return length > 0 && length < FinalPathSize;
}

// Compares the handle's final path with the target's followed by the name.
// Wide paths, since a name whose bytes do not survive the code page's round
// trip would differ as 8-bit text; the name is widened as the file calls
// widen it.
FinalPathAnswer finalPathAnswer(HANDLE handle, const char* path, size_t below) {
  const auto finalPath = kernelCall<FinalPathCall>("GetFinalPathNameByHandleW");
  if (finalPath == nullptr) return FinalPathAnswer::NotTold;
  char target[MAX_PATH] = ".";  // an empty target part: the current directory
  if (below > 0) {
    memcpy(target, path, below);
    target[below] = '\0';
  }
  // The target itself is opened as the user gave it, links followed.
  HANDLE targetHandle = CreateFileA(target, 0, runningSystemRules().identifyShare, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (targetHandle == INVALID_HANDLE_VALUE) return FinalPathAnswer::Failed;
  wchar_t expected[FinalPathSize], resolved[FinalPathSize];
  const bool known =
      finalPathOf(finalPath, targetHandle, expected) && finalPathOf(finalPath, handle, resolved);
  CloseHandle(targetHandle);
  if (!known) return FinalPathAnswer::Failed;
  size_t length = lstrlenW(expected);
  if (length > 0 && expected[length - 1] != L'\\') expected[length++] = L'\\';
  const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  if (MultiByteToWideChar(codePage, 0, path + below, -1, expected + length,
                          static_cast<int>(FinalPathSize - length)) == 0) {
    return FinalPathAnswer::Failed;
  }
  return samePath(expected, resolved) ? FinalPathAnswer::Same : FinalPathAnswer::Different;
}

// Kind (directory, reparse point), size and write time: what a link and what
// it leads to differ in; the other attribute bits may be told differently by
// a listing and a handle.
bool sameListing(const WIN32_FIND_DATAA& listing, const BY_HANDLE_FILE_INFORMATION& information) {
  constexpr DWORD Kind = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return (listing.dwFileAttributes & Kind) == (information.dwFileAttributes & Kind) &&
         listing.nFileSizeHigh == information.nFileSizeHigh &&
         listing.nFileSizeLow == information.nFileSizeLow &&
         CompareFileTime(&listing.ftLastWriteTime, &information.ftLastWriteTime) == 0;
}

// Gathers the evidence about the handle opened on the name (link_verdict.h).
bool isTheNameItself(HANDLE handle, const char* path, size_t below) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  WIN32_FIND_DATAA listing;
  NameEvidence evidence = {};
  evidence.handleAttributes = information.dwFileAttributes;
  evidence.listed = listingOf(path, &listing);
  if (evidence.listed) {
    evidence.listedReparseTag = listedReparseTag(listing);
    evidence.listingMatchesHandle = sameListing(listing, information);
  }
  evidence.finalPath = finalPathAnswer(handle, path, below);
  return handleIsTheNameItself(evidence);
}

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

// ---- time ----

// Opened for writing, so a read-only file (and a directory) keeps its time;
// the creation and last access times are given back as they were.
void setWriteTime(const char* path, uint32_t dosDateTime) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILETIME created, accessed, written, local;
  if (GetFileTime(file, &created, &accessed, &written) &&
      DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16),
                            static_cast<WORD>(dosDateTime & 0xFFFF), &local) &&
      LocalFileTimeToFileTime(&local, &written)) {
    SetFileTime(file, &created, &accessed, &written);
  }
  CloseHandle(file);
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
  if (!reachName(path, below, true)) return nullptr;
  platformRemoveBelow(path, below);
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  if (!reachName(path, below, true)) return false;
  CreateDirectoryA(path, nullptr);
  return standingAt(path, below) == StandsDirectory;
}

void platformSetTimeAndAttributesBelow(const char* path, size_t below, uint32_t dosDateTime,
                                       uint32_t attributes) {
  const Standing standing = standingAt(path, below);
  if (standing != StandsFile && standing != StandsDirectory) return;
  setWriteTime(path, dosDateTime);
  SetFileAttributesA(path, attributes);
}
