// The reason of the last failed operation: the thread's last error as the
// failing call left it (the C runtime's open keeps the error of the file call
// it made), in the system's own words.
#include <windows.h>

#include "platform/failure_note.h"
#include "platform/platform.h"

namespace {

DWORD lastFailure = ERROR_SUCCESS;
const char* lastRefusal = nullptr;  // the backend's own refusal; null: lastFailure tells

}  // namespace

void noteFailure() {
  lastFailure = GetLastError();
  lastRefusal = nullptr;
}

void noteRefusal(BelowRefusal refusal) {
  lastRefusal = belowRefusalText(refusal);
}

const char* platformFailureReason() {
  if (lastRefusal != nullptr) return lastRefusal;
  static char text[256];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, lastFailure, 0, text, sizeof text, nullptr);
  // The system's texts end with a full stop and a line break: one line without them.
  DWORD end = length;
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == '.')) --end;
  text[end] = '\0';
  if (end == 0) wsprintfA(text, "system error %lu", lastFailure);
  return text;
}
