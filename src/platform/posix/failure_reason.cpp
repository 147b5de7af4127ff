// The reason of the last failed operation: errno as the failing call left it.
#include <cerrno>
#include <cstring>

#include "platform/failure_note.h"
#include "platform/platform.h"

namespace {

int lastFailure = 0;

}  // namespace

void noteFailure() {
  lastFailure = errno;
}

const char* platformFailureReason() {
  return strerror(lastFailure);
}
