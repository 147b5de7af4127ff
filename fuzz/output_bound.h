// The output bound as a property of a harness: every entry of an archive file
// decoded by the extraction loop, its bytes counted, damaged ones too.
#pragma once

#include <cstddef>

// Ends the process as a finding when the archive in the file at path decodes
// to more bytes than archiveOutputBound(fileSize) allows (decode_budget.h).
void checkOutputBound(const char* path, size_t fileSize);
