// Writing and reading the removal list; see removal_list.h. Numbers are
// written and read by hand: the setup program has no room for formatted
// printing.
#include "install/removal_list.h"

#include <cstdlib>
#include <cstring>

#include "archive/checksum.h"
#include "archive/entry_name.h"
#include "base/path_limits.h"

namespace {

// The target directory follows this text directly on the first line, so the header line is these
// 11 bytes, the target, then CR LF.
constexpr char Header[] = "TVREMOVE 1 ";
constexpr size_t HeaderLength = sizeof Header - 1;
constexpr size_t HexDigits = 8;
// 12 bytes, matching what finishRemovalList writes: "Z ", eight digits from appendHex, its '\r',
// then "\n".
constexpr size_t ChecksumLineLength = 2 + HexDigits + 2;  // "Z ", the digits, CR LF

// ---- writing ----

void append(RemovalList* list, const char* bytes, size_t count) {
  // Once memory has run out, every later append does nothing, so finishRemovalList can report the
  // loss once at the end.
  if (list->failed) return;
  if (list->length + count > list->capacity) {
    // Grows to twice the needed size plus 256; for example, length 100 and count 20 give a
    // capacity of 496. When realloc fails the old text stays in the list, and freeRemovalList
    // frees it.
    const size_t capacity = (list->length + count) * 2 + 256;
    char* grown = static_cast<char*>(realloc(list->text, capacity));
    if (grown == nullptr) {
      list->failed = true;
      return;
    }
    list->text = grown;
    list->capacity = capacity;
  }
  memcpy(list->text + list->length, bytes, count);
  list->length += count;
}

void appendText(RemovalList* list, const char* text) {
  append(list, text, strlen(text));
}

// Eight hex digits and then the character after.
void appendHex(RemovalList* list, uint32_t value, char after) {
  char digits[HexDigits + 1];
  for (size_t i = 0; i < HexDigits; ++i) {
    // Takes the highest nibble first: i = 0 shifts by 28, so 0x1C2D3E4F is written "1C2D3E4F". The
    // shift binds tighter than the mask.
    digits[i] = "0123456789ABCDEF"[value >> (28 - 4 * i) & 0xF];
  }
  digits[HexDigits] = after;
  // Nine bytes go in: the eight digits and the separator, with no NUL.
  append(list, digits, sizeof digits);
}

uint32_t crcOf(const char* text, size_t length) {
  return ~crc32Update(0xFFFFFFFF, text, static_cast<uint32_t>(length));
}

// ---- reading ----

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameText(const char* one, const char* other, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (folded(one[i]) != folded(other[i])) return false;
  }
  return true;
}

// Reads eight hex digits at `at` and the character after them, which must be after.
bool readHex(const char*& at, const char* end, uint32_t* value, char after = ' ') {
  // Needs the eight digits plus the separator inside the range, with the separator at offset 8.
  // Lower-case digits are rejected below, since the writer only emits upper case.
  if (end - at < static_cast<ptrdiff_t>(HexDigits) + 1 || at[HexDigits] != after) return false;
  *value = 0;
  for (size_t i = 0; i < HexDigits; ++i) {
    const char c = at[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    *value = *value << 4 | static_cast<uint32_t>(digit);
  }
  at += HexDigits + 1;
  return true;
}

// One item line from line to its CR (end): false when it is none, or names
// anything but a safe stored name.
bool readItem(const char* line, const char* end, ListedItem* item, char* name) {
  // Needs at least the kind, the space and one more byte; a file line's name may still end up
  // empty after both numbers, and entryNameIsSafe then judges it.
  if (end - line < 3 || line[1] != ' ') return false;
  item->kind = static_cast<ListedKind>(line[0]);
  item->size = item->checksum = 0;
  const char* at = line + 2;
  if (item->kind == ListedFile || item->kind == ListedOldSumFile) {
    if (!readHex(at, end, &item->size) || !readHex(at, end, &item->checksum)) return false;
  } else if (item->kind != ListedFolder) {
    return false;
  }
  const size_t length = end - at;
  if (length > MaxNameLength) return false;
  for (size_t i = 0; i < length; ++i) {
    // Rejects control bytes, so an embedded NUL or LF cannot shorten or split the name copied
    // below.
    if (isControlByte(static_cast<uint8_t>(at[i]))) return false;
  }
  memcpy(name, at, length);
  name[length] = '\0';
  item->name = name;
  return entryNameIsSafe(name);
}

// Walks the item lines between the header and the checksum line; visits
// each when visit is set. False at the first line that is no item.
bool walkItems(const char* at, const char* end, ListedItemVisitor visit, void* state) {
  // The name buffer is reused for every line; item.name points into it, so a visitor must copy the
  // name if it keeps it.
  char name[PathBufferSize];
  while (at < end) {
    // The line ends at the first CR, which must be followed by LF inside the range; a line ended
    // otherwise fails the whole walk.
    const char* lineEnd = static_cast<const char*>(memchr(at, '\r', end - at));
    ListedItem item;
    if (lineEnd == nullptr || lineEnd + 2 > end || lineEnd[1] != '\n' ||
        !readItem(at, lineEnd, &item, name)) {
      return false;
    }
    if (visit != nullptr) visit(state, item);
    at = lineEnd + 2;
  }
  return true;
}

}  // namespace

// Any text the list held before is not freed here.
void startRemovalList(RemovalList* list, const char* targetDir) {
  *list = {};
  appendText(list, Header);
  appendText(list, targetDir);
  appendText(list, "\r\n");
}

// Example line: "C 0000A1B2 89ABCDEF DOCS\FAQ.TXT" then CR LF.
void listFile(RemovalList* list, const char* name, uint32_t size, uint32_t checksum, bool oldSum) {
  appendText(list, oldSum ? "S " : "C ");
  appendHex(list, size, ' ');
  appendHex(list, checksum, ' ');
  appendText(list, name);
  appendText(list, "\r\n");
  // 64 bits, so adding many 32-bit sizes cannot wrap; the size counts even when the list has
  // failed.
  list->listedBytes += size;
}

namespace {

// True when a line of the list names name; with folderOnly, a folder line.
bool listsLine(const RemovalList& list, const char* name, bool folderOnly) {
  const size_t length = strlen(name);
  // Only lines that follow a '\n' are tried, so the header line never matches. The name starts 3
  // bytes after the '\n' for a folder, or 21 bytes after it for a file (the two numbers with their
  // spaces). Matching is by exact bytes.
  for (size_t at = 0; at + 3 + length < list.length; ++at) {
    if (list.text[at] != '\n') continue;
    const char kind = list.text[at + 1];
    if (folderOnly && kind != ListedFolder) continue;
    const size_t start = at + (kind == ListedFolder ? 3 : 3 + 2 * (HexDigits + 1));
    if (start + length < list.length && memcmp(list.text + start, name, length) == 0 &&
        list.text[start + length] == '\r') {
      return true;
    }
  }
  return false;
}

}  // namespace

bool listsFolder(const RemovalList& list, const char* name) {
  return listsLine(list, name, true);
}

bool listsName(const RemovalList& list, const char* name) {
  return listsLine(list, name, false);
}

void listFolder(RemovalList* list, const char* name) {
  // Each check scans the whole text, so duplicate folder names cost a linear search but are
  // written once.
  if (listsFolder(*list, name)) return;
  appendText(list, "D ");
  appendText(list, name);
  appendText(list, "\r\n");
}

bool finishRemovalList(RemovalList* list) {
  // The CRC covers every byte before "Z ", which is what readRemovalList recomputes.
  const uint32_t checksum = list->failed ? 0 : crcOf(list->text, list->length);
  appendText(list, "Z ");
  appendHex(list, checksum, '\r');
  appendText(list, "\n");
  return !list->failed;
}

void freeRemovalList(RemovalList* list) {
  // Resetting makes a second free harmless and leaves the list empty for startRemovalList.
  free(list->text);
  *list = {};
}

bool readRemovalList(const char* text, size_t length, const char* targetDir,
                     ListedItemVisitor visit, void* state) {
  const size_t targetLength = strlen(targetDir);
  // This is the smallest whole list, one with no items; for the target "C:\" that is 11 + 3 + 2 +
  // 12 = 28 bytes.
  if (length < HeaderLength + targetLength + 2 + ChecksumLineLength) return false;
  const char* checksumLine = text + length - ChecksumLineLength;
  const char* at = checksumLine + 2;
  uint32_t stored;
  if (checksumLine[0] != 'Z' || checksumLine[1] != ' ' || checksumLine[-1] != '\n' ||
      text[length - 1] != '\n' || !readHex(at, text + length, &stored, '\r') ||
      stored != crcOf(text, checksumLine - text)) {
    return false;
  }
  // The format tag must match exactly; the target is compared with ASCII letters folded.
  if (memcmp(text, Header, HeaderLength) != 0 ||
      !sameText(text + HeaderLength, targetDir, targetLength) ||
      text[HeaderLength + targetLength] != '\r' || text[HeaderLength + targetLength + 1] != '\n') {
    return false;
  }
  const char* items = text + HeaderLength + targetLength + 2;
  // A first pass with no visitor checks every line, so a bad line late in the list stops the run
  // before any item is handed on.
  return walkItems(items, checksumLine, nullptr, nullptr) &&
         walkItems(items, checksumLine, visit, state);
}
