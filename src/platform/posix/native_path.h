// Conversion of the system's backslash paths to POSIX paths.
#pragma once

#include <climits>
#include <cstddef>

struct NativePath {
  char text[PATH_MAX];
};

// Copies path with every backslash turned into a slash. False when it does not fit.
bool toNativePath(const char* path, NativePath& native);

// The same for a path below a target: the part after the first `below`
// characters is a stored name, in the encoding platformTranslateNamesBelow
// names (none: its bytes as they are).
bool toNativePathBelow(const char* path, size_t below, NativePath& native);
