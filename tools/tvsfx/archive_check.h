// Checking every entry of an archive with the installation's own extraction
// loop: every entry with data decoded in archive order (solid entries need all
// earlier ones) into the null device, and each entry's checksum compared as
// the installation compares it. Unlike the installation it also verifies the
// block headers' checksums (see header_check.h). Nothing is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "install/entry_policy.h"

class OpenedArchive;

struct CheckedEntry {
  std::string name;      // as stored, separators as backslashes
  EntryOutcome outcome;  // good, damaged, refused (unpack version) or skipped
  uint32_t size;         // the stored unpacked size
  uint8_t versionNeeded;
  bool directory;  // for a skipped entry: directory, else volume label
};

// A block header whose stored checksum differs from the one computed.
struct BadHeader {
  std::string entryName;  // the entry's stored name; empty for another block
  uint8_t blockType;
  int32_t position;  // offset of the block in the file
  uint16_t stored;
  uint16_t computed;
};

struct CheckReport {
  std::function<void(const CheckedEntry&)> entryChecked;  // as soon as an entry is judged
  std::function<void(const BadHeader&)> badHeader;        // before its entry's verdict
};

struct ArchiveCheck {
  int result = 0;     // the installation's result code, or 3 for a bad header where it is 0
  std::string error;  // one line on the first failure, empty when all is good
  uint32_t entryCount = 0;
  uint64_t bytes = 0;  // stored sizes of the entries decoded
};

// Checks the opened archive (path as the user gave it, for messages) from its
// first entry. Unlike the installation it goes on after a failure, so every
// entry is judged. The result is the installation's result code (that of its
// first failure); where the installation would succeed but a block header
// does not match its checksum, it is 3.
ArchiveCheck checkArchive(OpenedArchive& archive, const char* path, const CheckReport& report);

// Opens the archive in path and checks it.
ArchiveCheck checkArchive(const char* path, const CheckReport& report);
