// The installation's policy for the extraction loop: every file entry is
// written below the target directory, checked, and given its stored time and
// attributes; the first failure ends the run. Its file-system steps (create
// the entry's directory, clear the output name, open the output, set time and
// attributes) are the platform's operations below the target, which never
// act through a link there. What a run tells goes to the screen (a progress
// line, message boxes) or, for an unattended install, to a log instead.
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

// A log that takes an installation's news in place of the screen (an
// unattended install): every file's outcome by its output name, and what ended
// a run that no file's outcome shows. Directories and volume labels are not told.
struct InstallLog {
  void* state;  // handed to both hooks
  void (*fileDone)(void* state, EntryOutcome outcome, const char* outputName);
  void (*runFailed)(void* state, RunFailure failure);
};

// State of one installation run.
struct InstallRun {
  WindowHandle owner;               // owns the messages; null: standard error
  ProgressLine progressLine;        // shows each entry's name; null: standard output
  bool callerReports;               // the caller reports failed entries itself: no box
  const InstallLog* log;            // set: takes all news, and nothing is shown
  char outputName[OutputNameSize];  // targetDir followed by the current entry's fileName
  size_t targetLength;              // where fileName starts in outputName: below it, no links
  bool placeable;  // outputName fits the system's paths and stays inside the target
};

// The hooks over run, which the caller keeps for the whole extraction.
EntryPolicy installPolicy(InstallRun* run);
