// Files with more than one link (hard links) below the target. Such a file
// is not a reparse point, so the link checks do not see it, but its data,
// times and attributes are shared with a name that may lie anywhere else on
// the volume (a folder others can write to may hold one made to an outside
// file). So a file with more than one link is treated like a link: nothing
// is set through it and nothing is written into it; its name may be removed
// and the file made anew, unless removing needs its read-only bit cleared
// (Windows deletes no read-only file), which would clear it for every link.
// The rule is the same for both backends and tested on its own.
#pragma once

#include <cstdint>

// Time and attributes may be set on a file (not a directory) with this many links.
inline bool maySetMetadataOfFile(uint32_t linkCount) {
  return linkCount <= 1;
}

// The name of a file with this many links may be removed, with its read-only
// bit cleared first where the system needs that.
inline bool mayClearReadOnlyToRemove(uint32_t linkCount, bool readOnly) {
  return !readOnly || linkCount <= 1;
}
