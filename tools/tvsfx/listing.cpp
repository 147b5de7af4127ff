// Listing an archive's entries and rendering the list; see listing.h.
#include "listing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/entry_cursor.h"
#include "base/dos_time.h"
#include "shown_text.h"

namespace {

// KindNotFound, and any value the switch does not name, gives "none"; variantName below follows
// the same rule.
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

// Every bit of the mask must be set; a header with only some of them set does not count as a
// directory.
bool isDirectory(const EntryHeader& header) {
  return (header.blockFlags & EntryDictionaryMask) == EntryDictionaryMask;
}

// Packed size as a whole percentage of the unpacked size; "-" for nothing unpacked.
std::string ratioText(uint64_t packed, uint64_t unpacked) {
  // Rounds to the nearest whole percent: packed 1 of unpacked 3 gives (100+1)/3 = 33, and packed 2
  // of 3 gives (200+1)/3 = 67.
  if (unpacked == 0) return "-";
  return std::to_string((packed * 100 + unpacked / 2) / unpacked) + "%";
}

// "1 entry", "3 entries".
std::string countText(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Columns a shown name takes: one per character (UTF-8 on POSIX, one byte a
// character on Windows).
size_t shownWidth(const std::string& text) {
#ifdef _WIN32
  return text.size();
#else
  size_t width = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é" (C3 A9) counts as one
  // column.
  for (const char c : text) width += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return width;
#endif
}

// The stored bytes as hexadecimal digits, two a byte.
std::string hexText(const std::string& bytes) {
  // Lower-case digits, high nibble first, so the bytes "AB" give "4142".
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    text += digits[static_cast<uint8_t>(c) >> 4];
    text += digits[static_cast<uint8_t>(c) & 0xF];
  }
  return text;
}

std::string timeText(uint32_t dosDateTime) {
  const DosTimeFields t = decodeDosDateTime(dosDateTime);
  char text[32];
  // Gives "YYYY-MM-DD HH:MM:SS", 19 characters, which is the width of the table's Modified column.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// ISO 8601 local date and time, as stored (no zone: the format keeps none).
std::string isoTimeText(uint32_t dosDateTime) {
  std::string text = timeText(dosDateTime);
  // Index 10 is the space after the date "YYYY-MM-DD", which ISO 8601 replaces with 'T'.
  text[10] = 'T';
  return text;
}

// One letter per attribute bit, '.' where it is clear: read-only, hidden,
// system, volume label, directory, archive.
std::string attributeText(uint32_t attributes) {
  static const char letters[] = "RHSVDA";
  std::string text;
  // Bit 0 is R and bit 5 is A, so attributes 0x21 give "R....A"; bits above 5 are not shown.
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

// UTF-8 text as a JSON string: the characters as they are, but quotes,
// backslashes and control characters (C0, DEL, C1) escaped.
std::string jsonUtf8String(const std::string& utf8) {
  std::string text = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(utf8[i]);
    // A C1 control is 0xC2 followed by 0x80..0x9F.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<uint8_t>(utf8[i + 1]) >= 0x80 &&
                    static_cast<uint8_t>(utf8[i + 1]) <= 0x9F;
    if (byte == '"' || byte == '\\') {
      text += '\\';
      text += utf8[i];
    } else if (byte < 0x20 || byte == 0x7F || c1) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c1 ? static_cast<uint8_t>(utf8[++i]) : byte);
      text += escape;
    } else {
      text += utf8[i];
    }
  }
  return text + "\"";
}

// ---- the pieces of both renderings ----

constexpr size_t NarrowestName = 4;

// Reads the reader's current header fields and leaves entries empty for the caller to fill.
Listing listingHeadOf(const ArchiveReader& reader) {
  return {reader.archiveKind,
          reader.archiveVariant,
          reader.markerPosition,
          reader.archiveHeader.blockFlags,
          {}};
}

// Copies the entry the reader is on, so it is only meaningful after nextEntry has returned true.
ListedEntry listedEntryOf(const ArchiveReader& reader) {
  return {reader.entryHeader, reader.blockPosition, reader.fileName};
}

// The text table's sizes: the names' column, and the totals of its last line.
struct TextTotals {
  // Starts at 4 so that the "Name" heading always fits.
  size_t nameWidth = NarrowestName;
  size_t entries = 0;
  uint64_t unpacked = 0;
  uint64_t packed = 0;
};

void addToTotals(TextTotals& totals, const ListedEntry& entry) {
  totals.nameWidth = std::max(totals.nameWidth, shownWidth(printableName(entry.name)));
  ++totals.entries;
  totals.unpacked += entry.header.uncompressedSize;
  totals.packed += entry.header.compressedSize;
}

std::string entriesText(const TextTotals& totals) {
  return countText(totals.entries, "entry", "entries");
}

// The name, padded to the names' column (which the totals' label fits too).
std::string padded(const std::string& name, const TextTotals& totals) {
  // The width also fits the totals label, so "12 entries" (10 characters) widens the column when
  // every name is shorter. Since no name is wider than this width, the subtraction cannot wrap.
  const size_t width = std::max(totals.nameWidth, shownWidth(entriesText(totals)));
  return name + std::string(width - shownWidth(name), ' ');
}

// The kind line, then the columns' names.
std::string textHead(const Listing& head, const TextTotals& totals) {
  char row[160];
  // These widths (10, 10, 5, 19, 6, 8) must match textRow's, or the headings drift away from their
  // columns.
  std::snprintf(row, sizeof row, "  %10s  %10s  %5s  %-19s  %-6s  %-8s  %s\n", "Unpacked", "Packed",
                "Ratio", "Modified", "Attr", "CRC-32", "Kind");
  return std::string(kindName(head.kind)) + " archive, " + variantName(head.variant) +
         " variant, marker at offset " + std::to_string(head.markerOffset) + "\n" +
         padded("Name", totals) + row;
}

std::string textRow(const ListedEntry& entry, const TextTotals& totals) {
  const EntryHeader& h = entry.header;
  char row[160];
  // The time is always 19 characters, the attributes 6 and the checksum 8 hex digits, so %s fills
  // their columns exactly.
  std::snprintf(row, sizeof row, "  %10u  %10u  %5s  %s  %s  %08X  %s\n", h.uncompressedSize,
                h.compressedSize, ratioText(h.compressedSize, h.uncompressedSize).c_str(),
                timeText(h.dosDateTime).c_str(), attributeText(h.attributes).c_str(),
                h.dataChecksum, natureText(h).c_str());
  return padded(printableName(entry.name), totals) + row;
}

std::string textTotals(const TextTotals& totals) {
  char row[96];
  // The totals are 64-bit sums and so are printed with %llu; the ratio is the one over the totals.
  std::snprintf(row, sizeof row, "  %10llu  %10llu  %5s\n",
                static_cast<unsigned long long>(totals.unpacked),
                static_cast<unsigned long long>(totals.packed),
                ratioText(totals.packed, totals.unpacked).c_str());
  return padded(entriesText(totals), totals) + row;
}

// Opens the "entries" array, which jsonTail closes; archiveFlags is the archive header's
// blockFlags.
std::string jsonHead(const Listing& head) {
  return "{\"kind\": \"" + std::string(kindName(head.kind)) + "\", \"variant\": \"" +
         variantName(head.variant) + "\", \"markerOffset\": " + std::to_string(head.markerOffset) +
         ", \"archiveFlags\": " + std::to_string(head.archiveFlags) + ", \"entries\": [";
}

// An entry's object, after the separator that its place in the list needs.
std::string jsonEntry(const ListedEntry& entry, bool first) {
  const EntryHeader& h = entry.header;
  char checksum[9];
  std::snprintf(checksum, sizeof checksum, "%08X", h.dataChecksum);
  // Only the first object goes without a leading comma, so the array never ends with a trailing
  // comma.
  std::string text = first ? "\n  " : ",\n  ";
  // The name appears three times: as escaped raw bytes, decoded to UTF-8 in nameUtf8, and as hex
  // in nameBytes. The checksum appears both as a number and as 8 hex digits.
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
          ", \"blockPosition\": " + std::to_string(entry.blockPosition) +
          ", \"nameUtf8\": " + jsonUtf8String(storedNameUtf8(entry.name)) + ", \"nameBytes\": \"" +
          hexText(entry.name) + "\", \"time\": \"" + isoTimeText(h.dosDateTime) +
          "\", \"checksum\": \"" + checksum + "\"}";
  return text;
}

std::string jsonTail(bool empty) {
  // An empty list closes as "[]}" on the head's line; otherwise "]" goes on its own line.
  return empty ? "]}\n" : "\n]}\n";
}

void put(FILE* out, const std::string& text) {
  // Writes the bytes as they are, so a '%' in a name passes through unchanged.
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

// Reads from wherever the reader stands, without rewinding, so a reader that has already been
// walked gives only the remaining entries.
Listing readListing(ArchiveReader& reader) {
  Listing listing = listingHeadOf(reader);
  while (nextEntry(&reader)) listing.entries.push_back(listedEntryOf(reader));
  return listing;
}

uint64_t bytesToUnpack(ArchiveReader& reader) {
  uint64_t total = 0;
  while (nextEntry(&reader)) {
    // Directory and volume-label entries are left out; a 0-byte directory plus a 1000-byte file
    // give 1000. The reader ends past the last entry, so extract rewinds it before installing.
    if ((reader.entryHeader.attributes & (AttributeDirectory | AttributeVolumeLabel)) == 0) {
      total += reader.entryHeader.uncompressedSize;
    }
  }
  return total;
}

// Two passes over the list, because the name column's width depends on every name and the totals'
// label.
std::string formatListingText(const Listing& listing) {
  TextTotals totals;
  for (const ListedEntry& entry : listing.entries) addToTotals(totals, entry);
  std::string text = textHead(listing, totals);
  for (const ListedEntry& entry : listing.entries) text += textRow(entry, totals);
  return text + textTotals(totals);
}

std::string formatListingJson(const Listing& listing) {
  std::string text = jsonHead(listing);
  bool first = true;
  for (const ListedEntry& entry : listing.entries) {
    text += jsonEntry(entry, first);
    first = false;
  }
  // first is still true only when there were no entries, which picks the empty closing.
  return text + jsonTail(first);
}

void writeListingText(ArchiveReader& reader, FILE* out) {
  TextTotals totals;
  while (nextEntry(&reader)) addToTotals(totals, listedEntryOf(reader));
  rewindEntries(&reader);
  put(out, textHead(listingHeadOf(reader), totals));
  while (nextEntry(&reader)) put(out, textRow(listedEntryOf(reader), totals));
  put(out, textTotals(totals));
}

// A single pass is enough, since JSON needs no column widths.
void writeListingJson(ArchiveReader& reader, FILE* out) {
  put(out, jsonHead(listingHeadOf(reader)));
  bool first = true;
  while (nextEntry(&reader)) {
    put(out, jsonEntry(listedEntryOf(reader), first));
    first = false;
  }
  put(out, jsonTail(first));
}
