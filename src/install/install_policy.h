// The installation: every file entry is written below the target directory,
// checked, and given its stored time and attributes; the first failure ends
// the run. Its file-system steps (create the entry's directory, clear the
// output name, open the output, set time and attributes) are the platform's
// operations below the target, which never act through a link there. What
// happens goes to an InstallReport.
#pragma once

#include "archive/archive_reader.h"
#include "install/extraction_result.h"
#include "install/install_report.h"

// Installs the archive that the file at archivePath carries into targetDir,
// which must exist (at most 259 characters, with or without a final
// backslash).
ExtractResult installArchive(const char* archivePath, const char* targetDir,
                             const InstallReport& report);

// The same for the archive the stream carries (null: not opened); closes it.
ExtractResult installArchiveStream(FILE* stream, const char* targetDir,
                                   const InstallReport& report);

// The same for an archive opened by openArchiveFile, from its first entry.
ExtractResult installOpenedArchive(ArchiveReader* reader, const char* targetDir,
                                   const InstallReport& report);
