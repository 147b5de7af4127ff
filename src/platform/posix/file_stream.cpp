// POSIX streams: no share modes exist, so the share code is dropped; the path's
// backslashes become slashes at this boundary.
//
// A stream opened for reading only keeps its position and its buffer itself:
// the archive walk seeks and asks for its position several times per entry,
// and the C library's own streams make a system call for each of those and
// read their buffer again after every seek. Here a seek is arithmetic, and
// the C library's buffer is filled again from the last block read, without a
// system call, while the position lies in it. The stream's behaviour (end of
// file, seeks past the end, errors) is the C library's, over these functions.
// The discarding stream is one of the C library's too, over a write that
// accepts everything.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/failure_note.h"
#include "platform/platform.h"
#include "platform/posix/native_path.h"

namespace {

constexpr size_t BlockBytes = 64 << 10;

struct ReadingFile {
  int descriptor;
  off64_t position;
  off64_t blockStart;  // file offset of block[0]
  size_t blockLength;  // bytes of the file held in block
  char block[BlockBytes];
};

// Serves from the block when the position lies in it; reads the block at the
// position otherwise. A request larger than the block goes to the file.
ssize_t readAt(void* cookie, char* buffer, size_t size) {
  auto* file = static_cast<ReadingFile*>(cookie);
  if (file->position < file->blockStart ||
      file->position >= file->blockStart + static_cast<off64_t>(file->blockLength)) {
    if (size >= BlockBytes) {
      const ssize_t got = pread(file->descriptor, buffer, size, file->position);
      if (got > 0) file->position += got;
      return got;
    }
    const ssize_t got = pread(file->descriptor, file->block, BlockBytes, file->position);
    if (got <= 0) return got;
    file->blockStart = file->position;
    file->blockLength = static_cast<size_t>(got);
  }
  const size_t offset = static_cast<size_t>(file->position - file->blockStart);
  const size_t count = std::min(size, file->blockLength - offset);
  memcpy(buffer, file->block + offset, count);
  file->position += static_cast<off64_t>(count);
  return static_cast<ssize_t>(count);
}

int seekTo(void* cookie, off64_t* offset, int origin) {
  auto* file = static_cast<ReadingFile*>(cookie);
  off64_t base = 0;
  if (origin == SEEK_CUR) {
    base = file->position;
  } else if (origin == SEEK_END) {
    base = lseek(file->descriptor, 0, SEEK_END);
    if (base < 0) return -1;
  } else if (origin != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  if (*offset < -base) {
    errno = EINVAL;
    return -1;
  }
  file->position = base + *offset;
  *offset = file->position;
  return 0;
}

int closeFile(void* cookie) {
  auto* file = static_cast<ReadingFile*>(cookie);
  const int result = close(file->descriptor);
  delete file;
  return result;
}

FILE* openForReading(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  auto* file = new (std::nothrow) ReadingFile;  // the block needs no zeros
  if (file == nullptr) {
    close(descriptor);
    errno = ENOMEM;
    return nullptr;
  }
  file->descriptor = descriptor;
  file->position = file->blockStart = 0;
  file->blockLength = 0;
  FILE* stream = fopencookie(file, "rb", {readAt, nullptr, seekTo, closeFile});
  if (stream == nullptr) closeFile(file);
  return stream;
}

}  // namespace

FILE* platformOpenShared(const char* path, const char* mode, int /*shareCode*/) {
  NativePath native;
  FILE* stream = nullptr;
  if (!toNativePath(path, native)) {
    errno = ENAMETOOLONG;
  } else if (strcmp(mode, "rb") == 0) {
    stream = openForReading(native.text);
  } else {
    stream = fopen(native.text, mode);
  }
  if (stream == nullptr) noteFailure();
  return stream;
}

namespace {

ssize_t acceptAll(void* /*cookie*/, const char* /*bytes*/, size_t size) {
  return static_cast<ssize_t>(size);
}

}  // namespace

// The null device's behaviour without its system call per write: a check
// writes every entry here, most of them a few kilobytes each. Unbuffered, so
// no byte is copied either.
FILE* platformOpenDiscard() {
  FILE* stream = fopencookie(nullptr, "wb", {nullptr, acceptAll, nullptr, nullptr});
  if (stream != nullptr) setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}
