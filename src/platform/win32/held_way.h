// The way from the target to a name below it, held open. Each directory on
// the way is opened relative to the one held above it, with read and write
// sharing but no delete sharing, so that while it is held it cannot be
// renamed or replaced; and it is checked through its handle to be a
// directory and the name itself, no link. The name is then created or opened
// relative to the last directory held: no name is resolved twice, so a
// directory swapped for a link after its check redirects nothing.
//
// This takes ntdll's NtCreateFile, which opens a name relative to a
// directory handle, looked up at run time (the Windows 95 family has no
// ntdll, and the program imports nothing from it).
#pragma once

#include <windows.h>

#include <cstddef>

// Whether the running system reaches names below the target through held
// directories (system_rules.h decides).
bool holdsWayBelowTarget();

struct HeldWay {
  // The target, then each directory below it in order. A component takes at
  // least one character and a separator, so a path of MAX_PATH - 1
  // characters holds at most MAX_PATH / 2 of them.
  HANDLE directories[MAX_PATH / 2 + 1];
  size_t count = 0;

  HeldWay() = default;
  HeldWay(const HeldWay&) = delete;
  HeldWay& operator=(const HeldWay&) = delete;
  ~HeldWay();
};

// Holds the target (the first below bytes of path, as the user gave it: a
// link there is followed) and each directory below it up to end, the index
// of a separator or of the path's end; with createMissing a missing one is
// created. False, with the reason noted (failure_note.h), when one is a
// link, no directory or cannot be opened.
bool holdWay(HeldWay& way, const char* path, size_t below, size_t end, bool createMissing);

// Creates a new file at name (the last component of a path) in the last
// directory held, open for reading and writing with read and write sharing;
// it fails when anything, a link included, stands at the name.
// INVALID_HANDLE_VALUE when it fails, the system's reason left as the last
// error.
HANDLE createFileInLastHeld(const HeldWay& way, const char* name);

// Opens what stands at name in the last directory held with access (a link
// there as the link where the system can); as createFileInLastHeld when it
// fails.
HANDLE openInLastHeld(const HeldWay& way, const char* name, ACCESS_MASK access);

// True when opened, opened at name in the last directory held, is open on
// the name itself and no link: the directory lists the same file there, and
// the system names it as the directory's name followed by the name.
bool lastHeldHoldsName(const HeldWay& way, const char* name, HANDLE opened);

// Gives the file or directory open in handle (with FILE_WRITE_ATTRIBUTES)
// the attribute bits; bits the system cannot hold are dropped.
void setAttributesThrough(HANDLE handle, DWORD attributes);
