// Kept by each backend for platformFailureReason: the backend's operations
// call noteFailure() right after a system call failed, while the system's own
// error value still holds the reason.
#pragma once

void noteFailure();

// A refusal of the backend's own below the target, where no system call
// failed (or its error would name the wrong thing).
enum BelowRefusal : int {
  RefusedLinkOnTheWay,     // a directory between the target and the name is a link
  RefusedFileOnTheWay,     // something other than a directory stands where one is needed
  RefusedDirectoryAtName,  // a directory stands at the name of a file
};
// Noted like a failure: platformFailureReason then tells it.
void noteRefusal(BelowRefusal refusal);

// The refusal in the user's words, for both backends' platformFailureReason.
const char* belowRefusalText(BelowRefusal refusal);
