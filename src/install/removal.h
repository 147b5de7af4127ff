// The removal of an installation, as its removal list records it: each listed
// file that is still the file installed (same size and checksum, judged
// through the platform's removal below the target, which never acts through a
// link), then the folders the installation created, children first, each
// once it is empty. Nothing outside the target is touched, and a list that is
// missing, damaged or made for another target removes nothing.
#pragma once

#include <cstddef>

enum RemovalOutcome : int {
  ItemRemoved,     // a file or folder removed
  ItemChanged,     // a file that is no longer the one installed: kept
  ItemNotEmpty,    // a folder that still holds something: kept
  ItemNotRemoved,  // a link at the name or on the way, a file with more than one link,
                   // or the system refused
};

enum RemovalResult : int {
  RemovalComplete = 0,    // everything listed is gone, changed files and the folders
                          // holding them aside
  RemovalNoList = 7,      // the list is missing or damaged: nothing was removed
  RemovalIncomplete = 8,  // something listed could not be removed (ItemNotRemoved)
};

struct RemovalReport {
  void* state;
  // An item that stood at its name; path is the target followed by its name.
  void (*itemDone)(void* state, const char* path, RemovalOutcome outcome);
};

// Removes what the list text (length bytes) names below targetDir (ending in
// a backslash, at most 259 characters).
RemovalResult removeListed(const char* text, size_t length, const char* targetDir,
                           const RemovalReport& report);

// The same with the list file that stands in targetDir.
RemovalResult removeInstallation(const char* targetDir, const RemovalReport& report);
