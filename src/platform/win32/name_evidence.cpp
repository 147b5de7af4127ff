// Evidence about a handle opened on a name below the target. Wine 8 opens
// what a link points to even with FILE_FLAG_OPEN_REPARSE_POINT, so the
// handle's own attributes do not always tell: the final path the system
// resolved for it, or where that query is missing or fails, what the
// directory lists at the name, must agree with the name.
#include "platform/win32/name_evidence.h"

#include "platform/win32/kernel_call.h"
#include "platform/win32/link_verdict.h"
#include "platform/win32/system_rules.h"

namespace {

// From Windows Vista on; looked up at run time so that older systems start.
using FinalPathCall = decltype(&GetFinalPathNameByHandleW);

// Room for a final path in the system's own form (\Device\HarddiskVolume1\...)
// of a 259-character path, with a generous margin for the volume's name.
constexpr DWORD FinalPathSize = 1024;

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
  return isSamePath(expected, resolved) ? FinalPathAnswer::Same : FinalPathAnswer::Different;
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

}  // namespace

// ASCII letters in either case and both separators count as the same, as the
// file system finds names; any other difference counts.
wchar_t folded(wchar_t c) {
  if (c == L'/') return L'\\';
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool isSamePath(const wchar_t* one, const wchar_t* other) {
  for (; *one != '\0' && folded(*one) == folded(*other); ++one, ++other) {
  }
  return folded(*one) == folded(*other);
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
