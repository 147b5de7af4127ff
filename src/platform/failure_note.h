// Kept by each backend for platformFailureReason: the backend's operations
// call noteFailure() right after a system call failed, while the system's own
// error value still holds the reason.
#pragma once

void noteFailure();
