// The walk from a target directory down to a name below it, shared by the
// POSIX operations below the target: every component after the target is
// opened with O_NOFOLLOW, so no link there is ever followed.
#pragma once

#include <cstddef>

#include "platform/posix/native_path.h"

// Where the walk ends: the directory that holds the name and the name in it.
struct NameBelow {
  NativePath native;  // the path with slashes
  int directory;      // descriptor of the directory that holds the name; -1: not reached
  const char* name;   // the last component, in native
};

// Walks from the target (its first below characters of path, links followed)
// to the directory that holds the name. With createMissing a missing
// directory is made on the way. The walk stops at a component that is
// missing, a link or no directory. The directory reached is kept open for the
// next walk into it: the walk does not own it.
void walkBelow(NameBelow& walk, const char* path, size_t below, bool createMissing);
