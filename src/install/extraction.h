// The extraction run: walks every entry of an opened archive and decodes each
// one in archive order, handing it to a policy. The installation writes files
// into a target directory, verifying each against its stored checksum and
// giving it its stored time and attributes; `tvsfx test` and the tests supply
// policies of their own to the same loop.
#pragma once

#include "archive/archive_reader.h"
#include "install/entry_policy.h"
#include "install/extraction_result.h"

// The loop over an archive opened by openArchiveFile, from its first entry.
// Returns the first failure's result code, or ExtractDone.
ExtractResult extractEntries(ArchiveReader* reader, const EntryPolicy& policy);

// Opens the archive that the file at archivePath carries, runs the loop over
// it and closes it.
ExtractResult runExtraction(const char* archivePath, const EntryPolicy& policy);

// The same over a stream opened already (null: not opened), which it closes.
ExtractResult runExtractionOnStream(FILE* stream, const EntryPolicy& policy);
