// Checking every entry of an archive with the installation's own extraction
// loop: every entry with data decoded in archive order (solid entries need all
// earlier ones) into the null device, and each entry's checksum compared as
// the installation compares it. Nothing is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "install/entry_policy.h"

struct CheckedEntry {
  std::string name;
  EntryOutcome outcome;  // good, damaged, refused (unpack version) or skipped
  uint32_t size;         // the stored unpacked size
  uint8_t versionNeeded;
  bool directory;  // for a skipped entry: directory, else volume label
};

struct ArchiveCheck {
  int result = 0;     // the installation's result code: 0, 1, 2, 3 or 9
  std::string error;  // one line when the run ended for a reason no entry shows
  uint32_t entryCount = 0;
  uint64_t bytes = 0;  // stored sizes of the entries decoded
};

// Checks the archive in path; onEntry sees each entry as soon as it is judged.
// Unlike the installation it goes on after a failure, so every entry gets a
// line; the result is the code of the first failure, which is what the
// installation returns.
ArchiveCheck checkArchive(const char* path,
                          const std::function<void(const CheckedEntry&)>& onEntry);
