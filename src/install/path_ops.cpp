// Path operations. The string operations know the backslash only; the file
// operations go to the platform layer.
#include "install/path_ops.h"

#include <cstring>

#include "base/dos_attributes.h"
#include "base/path_limits.h"
#include "platform/platform.h"

void addTrailingSlash(char* path) {
  const size_t length = strlen(path);
  if (length == 0 || path[length - 1] == '\\') return;
  path[length] = '\\';
  path[length + 1] = '\0';
}

void cutLastComponent(char* path) {
  const char* last = strrchr(path, '\\');
  const size_t position = last != nullptr ? static_cast<size_t>(last - path) : 0;
  // "C:\" : the backslash of a drive root stands at position 2 and stays.
  path[position == 2 ? 3 : position] = '\0';
}

PathResult createPath(const char* path) {
  const DirectoryResult made = platformCreateDirectory(path);
  if (made == DirectoryCreated) return PathDone;
  if (made != DirectoryParentMissing) return PathFailed;

  char parent[PathBufferSize];
  if (strlen(path) >= sizeof parent) return PathFailed;
  strcpy(parent, path);
  cutLastComponent(parent);
  // Nothing left, or a root that keeps its form under the cut: no parent to make.
  if (parent[0] == '\0' || strcmp(parent, path) == 0) return PathFailed;
  const PathResult parentResult = createPath(parent);
  if (parentResult != PathDone) return parentResult;
  return platformCreateDirectory(path) == DirectoryCreated ? PathDone : PathParentsOnly;
}

bool pathExists(const char* path) {
  uint32_t attributes;
  return platformReadAttributes(path, &attributes);
}

bool directoryExists(const char* path) {
  uint32_t attributes;
  return platformReadAttributes(path, &attributes) && (attributes & AttributeDirectory) != 0;
}
