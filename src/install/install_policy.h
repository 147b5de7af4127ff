// The installation's policy for the extraction loop: every file entry is
// written below the target directory, checked, and given its stored time and
// attributes; the first failure ends the run. The file-system steps (create
// the entry's directory, clear the output name, open the output, set time and
// attributes) are small functions of their own, the only places that touch
// the target directory.
#pragma once

#include "archive/archive_format.h"
#include "install/entry_policy.h"
#include "platform/platform.h"

// targetDir may hold 260 characters with its backslash and fileName 259: the
// output name is joined in a buffer that takes both, its NUL and the second
// NUL removeFile may write, so that a name too long for a 259-character path
// (a 259-character target with any name) can still be shown in full before it
// is refused.
constexpr size_t OutputNameSize = PathBufferSize + MaxNameLength + 2;

// State of one installation run.
struct InstallRun {
  WindowHandle owner;               // owns the messages; null: standard error
  ProgressLine progressLine;        // shows each entry's name; null: standard output
  bool callerReports;               // the caller reports failed entries itself: no message
  char outputName[OutputNameSize];  // targetDir followed by the current entry's fileName
  bool placeable;  // outputName fits the system's paths and stays inside the target
};

// The hooks over run, which the caller keeps for the whole extraction.
EntryPolicy installPolicy(InstallRun* run);
