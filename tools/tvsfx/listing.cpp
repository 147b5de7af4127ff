// Listing an archive's entries and rendering the list; see listing.h.
#include "listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/entry_cursor.h"
#include "base/dos_time.h"
#include "shown_text.h"

namespace {

const char* kindName(ArchiveKind kind) {
  switch (kind) {
    case KindPlain:
      return "plain";
    case KindVolume:
      return "volume";
    case KindSelfExtracting:
      return "self-extracting";
    case KindNotFound:
      break;
  }
  return "none";
}

const char* variantName(ArchiveVariant variant) {
  switch (variant) {
    case VariantNew:
      return "new";
    case VariantOld:
      return "old";
    case VariantNone:
      break;
  }
  return "none";
}

bool isDirectory(const EntryHeader& header) {
  return (header.blockFlags & EntryDictionaryMask) == EntryDictionaryMask;
}

// Packed size as a whole percentage of the unpacked size; "-" for empty entries.
std::string ratioText(const EntryHeader& header) {
  if (header.uncompressedSize == 0) return "-";
  const uint64_t percent = (uint64_t{header.compressedSize} * 100 + header.uncompressedSize / 2) /
                           header.uncompressedSize;
  return std::to_string(percent) + "%";
}

std::string timeText(uint32_t dosDateTime) {
  const DosTimeFields t = decodeDosDateTime(dosDateTime);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// One letter per attribute bit, '.' where it is clear: read-only, hidden,
// system, volume label, directory, archive.
std::string attributeText(uint32_t attributes) {
  static const char letters[] = "RHSVDA";
  std::string text;
  for (int bit = 0; bit < 6; ++bit) text += (attributes >> bit) & 1 ? letters[bit] : '.';
  return text;
}

std::string natureText(const EntryHeader& header) {
  const bool solid = (header.blockFlags & EntrySolidFlag) != 0;
  if (solid && isDirectory(header)) return "solid,dir";
  if (solid) return "solid";
  if (isDirectory(header)) return "dir";
  return "-";
}

std::string jsonString(const std::string& bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// ---- the pieces of both renderings ----

constexpr size_t NarrowestName = 4;

Listing listingHeadOf(const ArchiveReader& reader) {
  return {reader.archiveKind,
          reader.archiveVariant,
          reader.markerPosition,
          reader.archiveHeader.blockFlags,
          {}};
}

ListedEntry listedEntryOf(const ArchiveReader& reader) {
  return {reader.entryHeader, reader.blockPosition, reader.fileName};
}

std::string textHead(const Listing& head) {
  return std::string(kindName(head.kind)) + " archive, " + variantName(head.variant) +
         " variant, marker at offset " + std::to_string(head.markerOffset) + "\n";
}

std::string textRow(const ListedEntry& entry, size_t nameWidth) {
  const EntryHeader& h = entry.header;
  char row[160];
  std::snprintf(row, sizeof row, "  %10u  %10u  %4s  %s  %s  %08X  %s\n", h.uncompressedSize,
                h.compressedSize, ratioText(h).c_str(), timeText(h.dosDateTime).c_str(),
                attributeText(h.attributes).c_str(), h.dataChecksum, natureText(h).c_str());
  return printableName(entry.name) + std::string(nameWidth - entry.name.size(), ' ') + row;
}

std::string jsonHead(const Listing& head) {
  return "{\"kind\": \"" + std::string(kindName(head.kind)) + "\", \"variant\": \"" +
         variantName(head.variant) + "\", \"markerOffset\": " + std::to_string(head.markerOffset) +
         ", \"archiveFlags\": " + std::to_string(head.archiveFlags) + ", \"entries\": [";
}

// An entry's object, after the separator that its place in the list needs.
std::string jsonEntry(const ListedEntry& entry, bool first) {
  const EntryHeader& h = entry.header;
  std::string text = first ? "\n  " : ",\n  ";
  text += "{\"name\": " + jsonString(entry.name) +
          ", \"packedSize\": " + std::to_string(h.compressedSize) +
          ", \"unpackedSize\": " + std::to_string(h.uncompressedSize) +
          ", \"hostSystem\": " + std::to_string(h.hostSystem) +
          ", \"dataChecksum\": " + std::to_string(h.dataChecksum) +
          ", \"dosDateTime\": " + std::to_string(h.dosDateTime) +
          ", \"versionNeeded\": " + std::to_string(h.versionNeeded) +
          ", \"packingMethod\": " + std::to_string(h.packingMethod) +
          ", \"attributes\": " + std::to_string(h.attributes) +
          ", \"blockFlags\": " + std::to_string(h.blockFlags) +
          ", \"blockPosition\": " + std::to_string(entry.blockPosition) + "}";
  return text;
}

std::string jsonTail(bool empty) {
  return empty ? "]}\n" : "\n]}\n";
}

void put(FILE* out, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

Listing readListing(ArchiveReader& reader) {
  Listing listing = listingHeadOf(reader);
  while (nextEntry(&reader)) listing.entries.push_back(listedEntryOf(reader));
  return listing;
}

uint64_t bytesToUnpack(ArchiveReader& reader) {
  uint64_t total = 0;
  while (nextEntry(&reader)) {
    if ((reader.entryHeader.attributes & (AttributeDirectory | AttributeVolumeLabel)) == 0) {
      total += reader.entryHeader.uncompressedSize;
    }
  }
  return total;
}

std::string formatListingText(const Listing& listing) {
  size_t nameWidth = NarrowestName;
  for (const ListedEntry& entry : listing.entries)
    nameWidth = std::max(nameWidth, entry.name.size());
  std::string text = textHead(listing);
  for (const ListedEntry& entry : listing.entries) text += textRow(entry, nameWidth);
  return text;
}

std::string formatListingJson(const Listing& listing) {
  std::string text = jsonHead(listing);
  bool first = true;
  for (const ListedEntry& entry : listing.entries) {
    text += jsonEntry(entry, first);
    first = false;
  }
  return text + jsonTail(first);
}

void writeListingText(ArchiveReader& reader, FILE* out) {
  size_t nameWidth = NarrowestName;
  while (nextEntry(&reader)) nameWidth = std::max(nameWidth, strlen(reader.fileName));
  rewindEntries(&reader);
  put(out, textHead(listingHeadOf(reader)));
  while (nextEntry(&reader)) put(out, textRow(listedEntryOf(reader), nameWidth));
}

void writeListingJson(ArchiveReader& reader, FILE* out) {
  put(out, jsonHead(listingHeadOf(reader)));
  bool first = true;
  while (nextEntry(&reader)) {
    put(out, jsonEntry(listedEntryOf(reader), first));
    first = false;
  }
  put(out, jsonTail(first));
}
