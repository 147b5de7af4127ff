// The backends' own refusals below the target in the user's words; see
// failure_note.h.
#include "platform/failure_note.h"

const char* belowRefusalText(BelowRefusal refusal) {
  switch (refusal) {
    case RefusedLinkOnTheWay:
      return "a directory on the way is a link, which is never followed below the target";
    case RefusedFileOnTheWay:
      return "a file stands where a directory is needed";
    case RefusedDirectoryAtName:
      break;
  }
  return "a directory stands at the name";
}
