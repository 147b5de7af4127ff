// Reads an archive image back with the installation's own extraction loop and
// a collecting policy: every entry is decoded into memory, its checksum
// compared, and the loop goes on after a failure so every entry is there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/block_writer.h"

struct UnpackedEntry {
  std::string name;  // as the walk returns it
  uint16_t flags;
  uint32_t attributes;
  uint8_t hostSystem;
  uint8_t versionNeeded;
  uint8_t packingMethod;
  uint32_t dosDateTime;
  uint32_t packedSize;
  tvpack::Bytes data;    // the decoded bytes; empty for a skipped or refused entry
  bool checksumMatches;  // decoded and its checksum matches
};

struct UnpackedArchive {
  int result = -1;  // the installation's result code
  bool found = false;
  uint16_t archiveFlags = 0;
  int32_t markerOffset = -1;
  std::vector<UnpackedEntry> entries;
};

UnpackedArchive unpackArchive(const tvpack::Bytes& image);
