// The removal list: what one installation put below its target, so that the
// uninstaller removes that and nothing else. A small text file, one line per
// item, each ended by CR LF:
//
//   TVREMOVE 1 C:\Program Files\Tarnivole\     the format, its version, the target
//   C 0000A1B2 89ABCDEF DOCS\FAQ.TXT           a file: size, CRC-32, stored name
//   S 00000010 0000BEEF OLD.TXT                the same with the older 16-bit sum
//   D DOCS                                     a folder the installation created
//   Z 1C2D3E4F                                 CRC-32 of every byte before this line
//
// Numbers are eight upper-case hex digits. Folders come parents first. The
// last line makes any damage (a cut, a changed byte) show: such a list, or one
// whose target is another, or one naming anything that is no safe stored name,
// is no list at all and removes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// --- writing ---

// A list being made, in memory. failed: memory ran out; the list is lost.
struct RemovalList {
  char* text;
  size_t length;
  size_t capacity;
  bool failed;
  uint64_t listedBytes;  // the sizes of the files listed, added up
};

// Starts the list of an installation into targetDir (which ends in a backslash).
void startRemovalList(RemovalList* list, const char* targetDir);

// oldSum: checksum is the older variant's 16-bit sum, not CRC-32.
void listFile(RemovalList* list, const char* name, uint32_t size, uint32_t checksum, bool oldSum);

// Lists the folder unless it is listed already.
void listFolder(RemovalList* list, const char* name);
bool listsFolder(const RemovalList& list, const char* name);
// True when a file or a folder of that name is listed.
bool listsName(const RemovalList& list, const char* name);

// Adds the closing checksum line; false when the list is lost.
bool finishRemovalList(RemovalList* list);
void freeRemovalList(RemovalList* list);

// --- reading ---

enum ListedKind : char { ListedFile = 'C', ListedOldSumFile = 'S', ListedFolder = 'D' };

struct ListedItem {
  ListedKind kind;
  uint32_t size;      // files only
  uint32_t checksum;  // files only
  const char* name;   // NUL-terminated, backslashes
};

using ListedItemVisitor = void (*)(void* state, const ListedItem& item);

// True when text (length bytes) is a whole, undamaged list for targetDir (the
// same text, ASCII letters in either case) whose every name is a safe stored
// name; then each item is handed to visit (may be null) in list order. A list
// that is not whole visits nothing.
bool readRemovalList(const char* text, size_t length, const char* targetDir,
                     ListedItemVisitor visit, void* state);
