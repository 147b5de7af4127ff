// How names below the target are looked at and removed, decided from the
// version the running Windows reports. The Windows 95 family knows neither
// FILE_SHARE_DELETE nor the flags that open a name itself, and neither it nor
// NT 4.0 has reparse points (links came with NTFS 5 in Windows 2000); on those
// systems a name's attributes tell all there is, and nothing is opened to find
// out more. Only Windows 2000 and later open a name with those flags to tell a
// link.
#pragma once

#include <windows.h>

enum class FileRemoval {
  DeleteFile,  // DeleteFileA: the Windows 95 family
  ShellDelete  // the shell's SHFileOperationA: the NT family
};

struct SystemRules {
  // A name is opened itself (not what a link at it points to) to see whether
  // it is a link; false where the system has no links.
  bool identifiesLinks;
  // Share mode and flags of those handles; zero where none are opened.
  DWORD identifyShare;
  DWORD identifyFlags;
  FileRemoval fileRemoval;
};

// The rules for a system whose GetVersion() value is version.
SystemRules systemRulesFor(DWORD version);

// The rules for the running system (GetVersion costs next to nothing).
SystemRules runningSystemRules();

// Whether names below the target are reached through held directories
// (held_way.h) rather than by whole paths checked right before each call: on
// systems with links, which a swapped directory could lead through, where
// ntdll's relative open was found. The Windows 95 family has no ntdll, and
// neither it nor NT 4.0 has links to swap in.
bool holdsDirectoriesBelowTarget(DWORD version, bool relativeOpenFound);
