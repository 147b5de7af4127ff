// The thin layer between the system and the operating system. Everything above
// it keeps Windows' conventions (backslash separators, 8-bit path strings in
// 260-byte buffers, MS-DOS times as local time); each backend maps them to its
// own system. Exactly one backend is linked: win32/ on Windows, posix/ elsewhere.
// Each operation is named by what the installation needs, not by the call that
// provides it, and gives the same results on both backends. Nothing here shows
// anything to the user: the callers above decide what is said and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens a buffered stream. shareCode: 0 others may not read, 1 others may not
// write, 2 and 3 no restriction; other values go to the platform unchanged.
// Backends without share modes open normally.
FILE* platformOpenShared(const char* path, const char* mode, int shareCode);

// Opens the system's null device for writing: a stream that accepts every byte
// and keeps none, for runs that check an archive without writing a file.
FILE* platformOpenDiscard();

// --- the running program's own file ---

// Opens the file of the running program once, at start-up, and holds it
// until the process ends, with others allowed to read it only: while it is
// held it cannot be written, deleted or renamed, so another file put at its
// name later (while a dialog waits) is never read. Checks that the file is
// the image the process was started from: on Windows its headers (time
// stamp, size, entry point, checksum, sections) must be those of the loaded
// module. False, holding nothing, when it cannot be opened or is another.
bool platformHoldOwnImage(const void* loadedModule);

// A stream over the held file from its start (its own handle, so closing it
// keeps the file held); null when nothing is held.
FILE* platformOpenOwnImage();

// --- files and directories ---

enum DirectoryResult : int {
  DirectoryCreated = 0,
  DirectoryNotCreated = 2,    // exists already, access denied, invalid name ...
  DirectoryParentMissing = 3  // a directory above it does not exist
};

// Creates one directory; its parent must exist.
DirectoryResult platformCreateDirectory(const char* path);

// Reads the attribute bits of a file or directory (AttributeReadOnly,
// AttributeDirectory ...). False when nothing of that name can be found.
bool platformReadAttributes(const char* path, uint32_t* attributes);

// --- names below the target directory ---
//
// The installation writes below a target directory. The target as the user
// gave it may be a link or lie under one: that is the user's choice. Below it
// nothing is done through a link (a symbolic link, a junction or any other
// reparse point): a directory on the way that is a link makes an operation
// fail, and a link standing at the name is dealt with as a link, never as
// what it points to. Each operation takes the whole path and below, the length
// of its target part (the target with its final backslash).

// A stored name is bytes in the code page its archive was made for. Windows
// takes them as they stand: its ANSI calls read them in the system's code
// page. A POSIX system names files in its own encoding, so a caller that
// knows the code page hands the backend a translation of the part below the
// target into it: the translation writes the name's text (at most size
// bytes with its NUL) and returns false when it does not fit. Without one,
// and on Windows, the bytes stand as they are. The checks above the platform
// (name rules, lengths) always work on the stored bytes.
using NameTranslation = bool (*)(const char* stored, char* native, size_t size);
void platformTranslateNamesBelow(NameTranslation translation);

// True when a file, a directory or a link stands at the name.
bool platformNameTaken(const char* path, size_t below);

// Removes the file or link standing at the name, in one attempt: a link as a
// link, never what it points to; a read-only file is made writable first and
// deleted outright (not to a recycle bin). A directory stays: removing it
// would take whatever it holds. path needs room for one byte after its
// terminator, which may be set to NUL. True when something was removed.
bool platformRemoveBelow(char* path, size_t below);

// Creates the file at the name anew: makes the missing directories between
// the target and the name, parents first, removes what platformRemoveBelow
// removes, and creates a new file, open for reading and writing in binary
// mode with no sharing restriction. Null when a directory on the way is a
// link or cannot be made, or when something still stands at the name (a
// directory, or a link the system cannot remove as a link).
FILE* platformCreateFileAnew(char* path, size_t below);

// Makes the directory at the name, with the missing directories between the
// target and it, parents first. True when a directory (never a link) stands
// at the name afterwards, also one that was there before; false when a
// directory on the way is a link or cannot be made, or a file or a link
// stands at the name.
bool platformMakeDirectoryBelow(const char* path, size_t below);

// Gives the file at the name a last write time, an MS-DOS date and time (date
// in the high 16 bits) read as local time, when it can be opened for writing
// (so a read-only file keeps its time; creation and last access times stay),
// and then gives the file or directory there the attribute bits (bits the
// system cannot hold are dropped). Nothing is changed through a link.
void platformSetTimeAndAttributesBelow(const char* path, size_t below, uint32_t dosDateTime,
                                       uint32_t attributes);

// --- removing what an installation left below the target ---

enum BelowRemoval : int {
  RemovedBelow,  // it was there and is gone
  NothingBelow,  // nothing stands at the name
  KeptBelow,     // left as it is: the file is not the one approved, or the directory holds
                 // something
  RefusedBelow   // a link at the name or on the way, something else than was asked for, a
                 // file with more than one link, or the system refused
};

// The judge of a file about to be removed: reads the stream (positioned at
// the file's start; the caller closes nothing) and says whether it is the file
// to remove.
using FileApproval = bool (*)(FILE* file, void* state);

// Removes the file at the name when approve, handed the file opened without
// following a link (a link at the name or on the way is never read or
// removed), says it is the one to remove. A file with more than one link is
// refused before it is read. path needs room for one byte after its
// terminator.
BelowRemoval platformRemoveFileBelowIf(char* path, size_t below, FileApproval approve, void* state);

// Removes the directory at the name when it is empty and no link, with no
// link on the way.
BelowRemoval platformRemoveEmptyDirectoryBelow(const char* path, size_t below);

// --- the user's record and the system's places ---

// Reads the value valueName under the current user's key keyPath into buffer
// (at most size bytes, taken as they are stored). Returns the number of bytes
// read, or -1 when the key or the value is missing or does not fit.
int32_t platformReadUserValue(const char* keyPath, const char* valueName, char* buffer,
                              uint32_t size);

// Stores text with its terminating NUL as the value valueName under the
// current user's key keyPath, creating the key. Failures are not reported.
void platformWriteUserValue(const char* keyPath, const char* valueName, const char* text);

// Fills buffer (size bytes) with the path of the Windows directory; leaves it
// untouched when the place is not known.
void platformWindowsDirectory(char* buffer, uint32_t size);

// --- the processor ---

// True when the system saves the SSE registers across task switches, so that
// code using them may run (where the processor has them too). False where the
// system cannot tell.
bool platformSavesSseState();

// --- why the last operation failed ---

// The reason for the last failed platformOpenShared, platformCreateDirectory
// or platformCreateFileAnew, as one line of text: the system's words ("No such
// file or directory"), or the backend's own refusal below the target ("a
// directory on the way is a link"), captured when the call failed so that
// later calls cannot lose it. For console reports; the setup program's messages do not
// show it.
const char* platformFailureReason();
