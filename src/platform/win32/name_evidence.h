// What tells, through a handle opened on a name below the target, whether it
// is open on the name itself or on what a link there leads to: the handle's
// attributes, what the directory lists at the name and, from Vista on, the
// final path the system resolved (link_verdict.h weighs them).
#pragma once

#include <windows.h>

#include <cstddef>

// What the directory lists at the name: false when it lists nothing there.
bool listingOf(const char* path, WIN32_FIND_DATAA* listing);

// The reparse tag listed with the name; zero where it is no reparse point.
DWORD listedReparseTag(const WIN32_FIND_DATAA& listing);

// True when two paths name the same place: ASCII letters in either case and
// both separators count as the same, as the file system finds names; any
// other difference counts.
bool isSamePath(const wchar_t* one, const wchar_t* other);

// True when the handle is open on the name path names (the target's part
// being its first below bytes), not on what a link there leads to.
bool isTheNameItself(HANDLE handle, const char* path, size_t below);
