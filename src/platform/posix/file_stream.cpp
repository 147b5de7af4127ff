// POSIX streams: no share modes exist, so the share code is dropped; the path's
// backslashes become slashes at this boundary.
#include <cerrno>

#include "platform/failure_note.h"
#include "platform/platform.h"
#include "platform/posix/native_path.h"

FILE* platformOpenShared(const char* path, const char* mode, int /*shareCode*/) {
  NativePath native;
  FILE* stream = nullptr;
  if (!toNativePath(path, native)) {
    errno = ENAMETOOLONG;
  } else {
    stream = fopen(native.text, mode);
  }
  if (stream == nullptr) noteFailure();
  return stream;
}

FILE* platformOpenDiscard() {
  return fopen("/dev/null", "wb");
}
