// POSIX removal below the target. The walk reaches the name's directory
// without following a link; the file is opened through that directory with
// O_NOFOLLOW, judged through its own descriptor, and its name is removed only
// while the very file that was judged (same device and inode) still stands
// there, so a file swapped in after the judgement is never removed for it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure_note.h"
#include "platform/platform.h"
#include "platform/posix/name_below.h"
#include "platform/shared_file_rule.h"

namespace {

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The file judged through descriptor: the judge's verdict, the descriptor closed.
bool approved(int descriptor, FileApproval approve, void* state) {
  FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    close(descriptor);
    return false;
  }
  const bool verdict = approve(file, state);
  fclose(file);
  return verdict;
}

// Walks to the name and reads the status of what stands there, no link
// followed. False when there is nothing to judge, with *verdict saying why:
// NothingBelow when the name or its way is missing, else RefusedBelow.
bool standingBelow(NameBelow& walk, const char* path, size_t below, struct stat* standing,
                   BelowRemoval* verdict) {
  walkBelow(walk, path, below, false);
  if (walk.directory >= 0 &&
      fstatat(walk.directory, walk.name, standing, AT_SYMLINK_NOFOLLOW) == 0) {
    return true;
  }
  *verdict = errno == ENOENT ? NothingBelow : RefusedBelow;
  return false;
}

}  // namespace

BelowRemoval platformRemoveFileBelowIf(char* path, size_t below, FileApproval approve,
                                       void* state) {
  NameBelow walk;
  struct stat standing;
  BelowRemoval verdict;
  if (!standingBelow(walk, path, below, &standing, &verdict)) return verdict;
  if (!S_ISREG(standing.st_mode) || !maySetMetadataOfFile(standing.st_nlink)) return RefusedBelow;
  const int file = openat(walk.directory, walk.name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat opened;
  if (file < 0 || fstat(file, &opened) != 0 || !sameFile(opened, standing)) {
    if (file >= 0) close(file);
    return RefusedBelow;
  }
  if (!approved(file, approve, state)) return KeptBelow;
  struct stat now;
  if (fstatat(walk.directory, walk.name, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      !sameFile(now, opened) || unlinkat(walk.directory, walk.name, 0) != 0) {
    noteFailure();
    return RefusedBelow;
  }
  return RemovedBelow;
}

BelowRemoval platformRemoveEmptyDirectoryBelow(const char* path, size_t below) {
  NameBelow walk;
  struct stat standing;
  BelowRemoval verdict;
  if (!standingBelow(walk, path, below, &standing, &verdict)) return verdict;
  if (!S_ISDIR(standing.st_mode)) return RefusedBelow;
  if (unlinkat(walk.directory, walk.name, AT_REMOVEDIR) == 0) return RemovedBelow;
  return errno == ENOTEMPTY || errno == EEXIST ? KeptBelow : RefusedBelow;
}
