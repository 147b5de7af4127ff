// Collecting every entry of an archive with the installation's own extraction
// loop: each entry's bytes decoded into memory and its checksum compared as
// the installation compares it; the loop goes on after a failure, so every
// entry is there. The tests and the fuzzers read archives back this way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct UnpackedEntry {
  std::string name;  // as the walk returns it
  uint16_t flags;
  uint32_t attributes;
  uint8_t hostSystem;
  uint8_t versionNeeded;
  uint8_t packingMethod;
  uint32_t dosDateTime;
  uint32_t packedSize;
  std::vector<uint8_t> data;  // the decoded bytes; empty for a skipped or refused entry
  bool checksumMatches;       // decoded and its checksum matches
};

struct UnpackedArchive {
  int result = -1;  // the installation's result code
  bool found = false;
  uint16_t archiveFlags = 0;
  int32_t markerOffset = -1;
  std::vector<UnpackedEntry> entries;
};

// Reads the archive that the file at path carries.
UnpackedArchive collectArchive(const char* path);

// Every byte of a stream, from its start.
std::vector<uint8_t> streamContents(FILE* stream);
