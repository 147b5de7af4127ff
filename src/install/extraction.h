// The extraction run: walks every entry of the archive carried by a file and
// decodes each one in archive order, handing it to a policy. The installation
// writes files into a target directory, verifying each against its stored
// checksum and giving it its stored time and attributes; `tvsfx test` and the
// tests supply policies of their own to the same loop.
#pragma once

#include "archive/archive_context.h"
#include "install/entry_policy.h"
#include "platform/platform.h"

struct InstallLog;

// Result codes of an extraction run.
constexpr int ExtractDone = 0;
constexpr int ExtractRefused =
    1;  // no memory for the run, a foreign unpack version, or a file that cannot be created
constexpr int ExtractNoArchive =
    2;  // file not opened, no archive in it, or it needs another volume
constexpr int ExtractBadChecksum = 3;  // a written file does not match its stored checksum
constexpr int ExtractNoWindow = 9;     // no memory for the window

// Installs the archive in archivePath into targetDir, which must exist. A
// backslash is appended to targetDir in place when it does not end in one, so
// its buffer needs room for one more character. owner owns the messages and
// progressLine shows the name of each entry; both null for a console run.
int extractArchive(WindowHandle owner, ProgressLine progressLine, const char* archivePath,
                   char* targetDir);

// Installs as extractArchive does, but shows nothing: each file's outcome, and
// what ended the run when no file's outcome shows it, go to log.
int extractArchiveLogged(const InstallLog& log, const char* archivePath, char* targetDir);

// The loop over the archive in archivePath with a context of its own, each
// entry handed to policy. targetDir goes to the context, with a backslash
// appended in place; null for a run that writes no file. Returns the result
// code: the first failure's, or 0.
int runExtraction(const char* archivePath, char* targetDir, const EntryPolicy& policy);

// The loop over a context that runExtraction has prepared.
int extractEntries(ArchiveContext* context, const EntryPolicy& policy);
