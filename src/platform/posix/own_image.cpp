// The running program's own file, held from start-up; see platform.h. POSIX
// has no share modes: the file is held open through /proc/self/exe, which is
// the started image itself whatever has become of its name.
#include <fcntl.h>
#include <unistd.h>

#include "platform/failure_note.h"
#include "platform/platform.h"

namespace {

int heldImage = -1;

}  // namespace

bool platformHoldOwnImage(const void* /*loadedModule*/) {
  heldImage = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (heldImage < 0) noteFailure();
  return heldImage >= 0;
}

FILE* platformOpenOwnImage() {
  if (heldImage < 0) return nullptr;
  const int own = dup(heldImage);
  if (own < 0) return nullptr;
  lseek(own, 0, SEEK_SET);
  FILE* stream = fdopen(own, "rb");
  if (stream == nullptr) close(own);
  return stream;
}
