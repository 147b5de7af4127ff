// What `tvsfx list` shows of an archive, and its two renderings: a text table
// for people and a JSON object for scripts. The command writes them while it
// walks, an entry at a time, so memory stays the same whatever the number of
// entries; the whole record (readListing) is for the tests and the fuzzers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_reader.h"

struct ListedEntry {
  EntryHeader header;     // as the walk decoded and normalised it
  int32_t blockPosition;  // offset of the entry header
  std::string name;       // stored name, separators as backslashes
};

struct Listing {
  ArchiveKind kind;
  ArchiveVariant variant;
  int32_t markerOffset;
  uint16_t archiveFlags;
  std::vector<ListedEntry> entries;
};

// Walks every entry of an opened archive from its first one, passing over
// sub-blocks.
Listing readListing(ArchiveReader& reader);

// The bytes a run unpacks: the stored sizes of every entry but directories
// and volume labels, which carry no data. Walks the opened archive from its
// first entry, keeping nothing but the sum.
uint64_t bytesToUnpack(ArchiveReader& reader);

// A header line (kind, variant, marker offset) and the columns' names, then
// per entry: name (shown with printableName), unpacked and packed size,
// ratio, time, attribute letters, CRC, solid/directory; last the totals
// (entries, unpacked, packed, ratio).
std::string formatListingText(const Listing& listing);

// {"kind", "variant", "markerOffset", "archiveFlags", "entries": [...]}; names
// with bytes outside printable ASCII escaped as \u00XX of the byte value, and
// each entry's name in UTF-8, its stored bytes, ISO time and hex checksum.
std::string formatListingJson(const Listing& listing);

// The same renderings written to out while walking the opened archive from
// its first entry (the text table walks twice: the names' width first).
void writeListingText(ArchiveReader& reader, FILE* out);
void writeListingJson(ArchiveReader& reader, FILE* out);
