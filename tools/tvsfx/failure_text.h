// The one-line reasons that test and extract print on standard error when a
// run fails: what happened, to which file or entry, and why. Names are shown
// with printableName, the archive's path as the user gave it.
#pragma once

#include <cstdint>
#include <string>

#include "install/entry_policy.h"

// Why the run ended before or after its entries; lastEntry is the stored
// name of the last entry seen (for an archive that needs a next volume).
std::string runFailureLine(RunFailure failure, const std::string& archivePath,
                           const std::string& lastEntry);

// An entry that needs an unpack version this system does not decode.
std::string refusedEntryText(const std::string& name, uint8_t versionNeeded);

// An entry whose packed size reaches outside the bytes between its header and
// the next block: it is not decoded.
extern const char* const DataOutsideText;
