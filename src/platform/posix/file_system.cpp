// POSIX files and directories with Windows' results. Only the read-only bit of
// the attributes has a counterpart (no write permission for the owner); the
// directory bit is read from the file's type, and the other bits cannot be
// held, so they are never reported.
#include <sys/stat.h>

#include <cerrno>

#include "base/dos_attributes.h"
#include "platform/failure_note.h"
#include "platform/platform.h"
#include "platform/posix/native_path.h"

DirectoryResult platformCreateDirectory(const char* path) {
  NativePath native;
  if (!toNativePath(path, native)) {
    errno = ENAMETOOLONG;
    noteFailure();
    return DirectoryNotCreated;
  }
  if (mkdir(native.text, 0777) == 0) return DirectoryCreated;
  noteFailure();
  // An empty path is a missing place too, as for Windows.
  return errno == ENOENT ? DirectoryParentMissing : DirectoryNotCreated;
}

bool platformReadAttributes(const char* path, uint32_t* attributes) {
  NativePath native;
  struct stat status;
  if (!toNativePath(path, native) || stat(native.text, &status) != 0) return false;
  uint32_t bits = 0;
  if (S_ISDIR(status.st_mode)) bits |= AttributeDirectory;
  if ((status.st_mode & S_IWUSR) == 0) bits |= AttributeReadOnly;
  *attributes = bits != 0 ? bits : AttributeNormal;
  return true;
}
