// POSIX names below the target directory. An operation opens the target
// (following links there: the user's choice) and walks down one component at
// a time with openat and O_NOFOLLOW, then acts on the last component through
// the descriptor of its directory with calls that never follow a link. No
// path below the target is ever looked up as a whole, so a directory that is
// swapped for a link between two steps cannot redirect either of them. The
// directory a walk reaches stays open for the next operation in the same
// directory (an installation writes a directory's files one after another,
// and reaches each file twice), as long as it still exists.
//
// Attributes: only the read-only bit has a counterpart (no write permission
// for anyone); the other bits are dropped. A file with more than one link
// gets neither (shared_file_rule.h); it is replaced by a new file, as every
// file is: its name is removed first, which needs no change to the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/dos_attributes.h"
#include "platform/failure_note.h"
#include "platform/platform.h"
#include "platform/posix/name_below.h"
#include "platform/posix/native_path.h"
#include "platform/shared_file_rule.h"

namespace {

constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// A directory below the target: never a link (such an open fails with ELOOP).
constexpr int BelowDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// ---- the walk ----

// Opens the target part of native.text, links followed.
int openTarget(NativePath& native, size_t below) {
  if (below == 0) return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const char kept = native.text[below];
  native.text[below] = '\0';
  const int target = open(native.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  native.text[below] = kept;
  return target;
}

// The directory the last walk reached: a real directory, reached without
// following a link below the target. path is the walked path up to the name,
// below the target's length in it.
struct ReachedDirectory {
  int descriptor = -1;
  size_t below = 0;
  char path[PATH_MAX] = {};
};

ReachedDirectory lastReached;

// True when every directory of path between the target (its first below
// characters) and its end is a real directory, no link: looked at one
// component at a time, so no link in the middle is followed either.
bool noLinkBelow(char* path, size_t below) {
  const size_t length = strlen(path);
  for (size_t end = below + 1; end < length; ++end) {
    if (path[end] != '/') continue;
    path[end] = '\0';
    struct stat status;
    const bool real =
        fstatat(AT_FDCWD, path, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    path[end] = '/';
    if (!real) return false;
  }
  return true;
}

// The last walk's directory, when the walk to path (length characters of it)
// would reach it again: the same path, and the very directory still standing
// there (not removed, nor moved away with something else put in its place;
// below the target no link is followed, neither at the end nor in the
// middle, so a path that leads through one never matches).
int reachedBefore(const char* path, size_t length, size_t below) {
  if (lastReached.descriptor < 0 || lastReached.below != below ||
      strncmp(lastReached.path, path, length) != 0 || lastReached.path[length] != '\0') {
    return -1;
  }
  struct stat kept, standing;
  const int follow = length == below ? 0 : AT_SYMLINK_NOFOLLOW;
  if (!noLinkBelow(lastReached.path, below) || fstat(lastReached.descriptor, &kept) != 0 ||
      fstatat(AT_FDCWD, lastReached.path, &standing, follow) != 0 ||
      kept.st_dev != standing.st_dev || kept.st_ino != standing.st_ino) {
    return -1;
  }
  return lastReached.descriptor;
}

void keepReached(int directory, const char* path, size_t length, size_t below) {
  if (lastReached.descriptor >= 0) close(lastReached.descriptor);
  lastReached.descriptor = directory;
  lastReached.below = below;
  memcpy(lastReached.path, path, length);
  lastReached.path[length] = '\0';
}

// Why the component in directory could not be opened as a directory below
// the target: a link or something else standing there is the walk's own
// refusal, anything else the system's.
void noteWhyNotReached(int directory, const char* component) {
  const int error = errno;
  struct stat status;
  if ((error == ELOOP || error == ENOTDIR) &&
      fstatat(directory, component, &status, AT_SYMLINK_NOFOLLOW) == 0) {
    noteRefusal(S_ISLNK(status.st_mode) ? RefusedLinkOnTheWay : RefusedFileOnTheWay);
    return;
  }
  errno = error;
  noteFailure();
}

}  // namespace

// The directory reached is kept in lastReached.
void walkBelow(NameBelow& walk, const char* path, size_t below, bool createMissing) {
  walk.directory = -1;
  walk.name = "";
  if (!toNativePathBelow(path, below, walk.native) || below > strlen(walk.native.text)) return;
  char* const text = walk.native.text;
  const char* lastSlash = strrchr(text + below, '/');
  const size_t directoryLength = lastSlash == nullptr ? below : lastSlash - text;
  walk.name = lastSlash == nullptr ? text + below : lastSlash + 1;
  walk.directory = reachedBefore(text, directoryLength, below);
  if (walk.directory >= 0) return;

  int directory = openTarget(walk.native, below);
  if (directory < 0) noteFailure();
  char* component = text + below;
  for (char* slash; directory >= 0 && (slash = strchr(component, '/')) != nullptr;
       component = slash + 1) {
    *slash = '\0';
    int next = openat(directory, component, BelowDirectoryFlags);
    if (next < 0 && errno == ENOENT && createMissing) {
      mkdirat(directory, component, 0777);
      next = openat(directory, component, BelowDirectoryFlags);  // whatever stands there now
    }
    if (next < 0) noteWhyNotReached(directory, component);
    close(directory);
    directory = next;
    *slash = '/';
  }
  if (directory >= 0) keepReached(directory, text, directoryLength, below);
  walk.directory = directory;
}

namespace {

// The status of the name itself, a link not followed.
bool statusOfName(const NameBelow& walk, struct stat* status) {
  return walk.directory >= 0 &&
         fstatat(walk.directory, walk.name, status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Deleting needs no write permission on the file itself here, so the
// read-only bit is left as it is.
bool removeName(const NameBelow& walk) {
  struct stat status;
  return statusOfName(walk, &status) && !S_ISDIR(status.st_mode) &&
         unlinkat(walk.directory, walk.name, 0) == 0;
}

// ---- time and attributes ----

// The moment of an MS-DOS date and time read as local time; false when the
// value is no moment (Windows refuses those too).
bool momentOfDosTime(uint32_t dosDateTime, time_t* moment) {
  // MS-DOS time: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours; date (high
  // half): bits 0-4 day, 5-8 month, 9-15 years since 1980.
  struct tm local = {};
  local.tm_sec = static_cast<int>(dosDateTime & 0x1F) * 2;
  local.tm_min = static_cast<int>(dosDateTime >> 5 & 0x3F);
  local.tm_hour = static_cast<int>(dosDateTime >> 11 & 0x1F);
  local.tm_mday = static_cast<int>(dosDateTime >> 16 & 0x1F);
  local.tm_mon = static_cast<int>(dosDateTime >> 21 & 0x0F) - 1;
  local.tm_year = static_cast<int>(dosDateTime >> 25) + 80;
  local.tm_isdst = -1;  // daylight saving as the C library knows it for that moment
  if (local.tm_sec > 59 || local.tm_min > 59 || local.tm_hour > 23 || local.tm_mday < 1 ||
      local.tm_mon < 0 || local.tm_mon > 11) {
    return false;
  }
  *moment = mktime(&local);
  return *moment != static_cast<time_t>(-1);
}

// A regular file only (never a FIFO, a device or a link), and only a
// writable one: Windows sets the time through a handle opened for writing,
// which a read-only file refuses, so such a file keeps its time there too.
void setWriteTime(const NameBelow& walk, const struct stat& status, uint32_t dosDateTime) {
  time_t moment;
  if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0 ||
      !momentOfDosTime(dosDateTime, &moment)) {
    return;
  }
  const struct timespec times[2] = {{0, UTIME_OMIT}, {moment, 0}};
  utimensat(walk.directory, walk.name, times, AT_SYMLINK_NOFOLLOW);
}

void setAttributes(const NameBelow& walk, const struct stat& status, uint32_t attributes) {
  if (S_ISLNK(status.st_mode)) return;
  mode_t mode = status.st_mode & 07777;
  if ((attributes & AttributeReadOnly) != 0) {
    mode &= ~WriteBits;
  } else {
    mode |= S_IWUSR;
  }
  if (mode != (status.st_mode & 07777)) {
    fchmodat(walk.directory, walk.name, mode, AT_SYMLINK_NOFOLLOW);
  }
}

}  // namespace

bool platformNameTaken(const char* path, size_t below) {
  NameBelow walk;
  walkBelow(walk, path, below, false);
  struct stat status;
  const bool taken = statusOfName(walk, &status);
  return taken;
}

bool platformRemoveBelow(char* path, size_t below) {
  NameBelow walk;
  walkBelow(walk, path, below, false);
  const bool removed = removeName(walk);
  return removed;
}

FILE* platformCreateFileAnew(char* path, size_t below) {
  NameBelow walk;
  walkBelow(walk, path, below, true);
  if (walk.directory < 0) return nullptr;
  // Usually nothing stands at the name, so removing comes only after a first
  // attempt found something.
  constexpr int CreateFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int file = openat(walk.directory, walk.name, CreateFlags, 0666);
  if (file < 0 && errno == EEXIST) {
    struct stat status;
    if (statusOfName(walk, &status) && S_ISDIR(status.st_mode)) {
      noteRefusal(RefusedDirectoryAtName);
      return nullptr;
    }
    if (removeName(walk)) file = openat(walk.directory, walk.name, CreateFlags, 0666);
  }
  if (file < 0) {
    noteFailure();
    return nullptr;
  }
  FILE* stream = fdopen(file, "w+b");
  if (stream == nullptr) close(file);
  return stream;
}

bool platformMakeDirectoryBelow(const char* path, size_t below) {
  NameBelow walk;
  walkBelow(walk, path, below, true);
  if (walk.directory < 0) return false;
  mkdirat(walk.directory, walk.name, 0777);
  struct stat status;
  return statusOfName(walk, &status) && S_ISDIR(status.st_mode);
}

void platformSetTimeAndAttributesBelow(const char* path, size_t below, uint32_t dosDateTime,
                                       uint32_t attributes) {
  NameBelow walk;
  walkBelow(walk, path, below, false);
  struct stat status;
  if (!statusOfName(walk, &status)) return;
  if (!S_ISDIR(status.st_mode) && !maySetMetadataOfFile(status.st_nlink)) return;
  setWriteTime(walk, status, dosDateTime);  // time first, as a read-only file keeps its time
  setAttributes(walk, status, attributes);
}
