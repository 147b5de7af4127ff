// The installation's record of itself for its removal: while the files are
// installed, a report that stands between the installation and the caller's
// report lists each installed file and each folder the run creates (looked at
// before anything is made for an entry, so a folder that was there before is
// never listed); afterwards the list and the uninstaller are written into
// the target.
#pragma once

#include <cstdio>

#include "base/path_limits.h"
#include "install/install_report.h"
#include "install/removal_list.h"

struct InstallRecord {
  RemovalList list;
  InstallReport told;                    // the caller's report, told everything as before
  char path[2 * PathBufferSize];         // the target with its backslash, then a name
  size_t targetLength;                   // where names start in path
  char knownParent[PathBufferSize + 1];  // the last entry's folder, listed or found standing
  char* earlier;                         // an earlier installation's list in the target, or null
  size_t earlierLength;
};

// Starts the record of an installation into targetDir (at most 259
// characters, ending in a backslash) and returns the report to hand the
// installation. What an earlier installation's list in the target names stays
// listed, since this list replaces it: its folders, and its files that this
// run does not install (a kept settings file, a file the new payload lacks),
// still with that installation's size and checksum.
InstallReport startInstallRecord(InstallRecord* record, const char* targetDir,
                                 const InstallReport& told);

// Writes the uninstaller, the first uninstallerSize bytes of image (the
// setup program without its archive, the entry of a signature beyond them
// cleared so that the copy is a valid image), and then the list into the
// target; closes image and drops the record. False when either is not
// written whole (a list is never left without its uninstaller).
bool writeInstallRecord(InstallRecord* record, FILE* image, int32_t uninstallerSize);

// Frees what the record holds, for a run that ends without writing it.
void dropInstallRecord(InstallRecord* record);

// The bytes an installation puts into its target, in KiB rounded up: the
// files listed and the uninstaller. Asked before writeInstallRecord.
uint32_t installedKilobytes(const InstallRecord& record, int32_t uninstallerSize);

// Where the archive the stream carries starts: the bytes before it are the
// setup program's own. -1 when it carries none (or the stream is null); the
// stream is closed.
int32_t archiveStartIn(FILE* stream);

// The list file's text, read whole (at most MaxListSize bytes); null when it
// cannot be read. The caller frees it.
constexpr size_t MaxListSize = 4 << 20;
char* readListFile(const char* path, size_t* length);
