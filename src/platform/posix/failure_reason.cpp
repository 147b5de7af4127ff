// The reason of the last failed operation: errno as the failing call left it,
// or the backend's own refusal.
#include <cerrno>
#include <cstring>

#include "platform/failure_note.h"
#include "platform/platform.h"

namespace {

int lastFailure = 0;
const char* lastRefusal = nullptr;  // the backend's own refusal; null: lastFailure tells

}  // namespace

void noteFailure() {
  lastFailure = errno;
  lastRefusal = nullptr;
}

void noteRefusal(BelowRefusal refusal) {
  lastRefusal = belowRefusalText(refusal);
}

const char* platformFailureReason() {
  return lastRefusal != nullptr ? lastRefusal : strerror(lastFailure);
}
