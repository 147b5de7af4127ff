// The names the packer stores: a relative path's components in one code
// page's bytes (see codepage/code_page.h), joined by backslashes, and the
// checks that Windows can hold them as the setup program will hand them over.
// Every check works on the stored bytes, read in that code page.
#pragma once

#include <string>
#include <vector>

#include "codepage/code_page.h"

namespace tvpack {

// Stored form of a relative path already in the code page's bytes ('/'
// between components). Empty when it cannot be stored (why in *reason): an
// empty component, one that Windows cannot hold (a device name, also COM and
// LPT with a superscript digit, or one ending in a dot or a blank, "." and
// ".." among them), a backslash, a control character, or a character Windows
// does not allow in names.
std::string storedName(const std::string& encodedPath, const tvcodepage::CodePage& page,
                       std::string* reason);

// The stored name of a relative path as read (UTF-8, '/' between names).
// Empty, with the first character the code page cannot hold in *unheld, when
// it cannot hold the name; throws PackFailure when the name cannot be stored
// (storedName's reasons) or is longer than the format's 259 bytes.
std::string checkedStoredName(const std::string& relative, const tvcodepage::CodePage& page,
                              std::string* unheld);

// Text for a message: bytes that are not UTF-8, and control characters, as \xNN.
std::string shownText(const std::string& text);

// A stored name and whether it names a directory.
struct StoredEntry {
  std::string name;
  bool directory;
};

// Windows takes names that differ only in case for the same name (compared
// as it compares them in the code page, so "\xC4" and "\xE4", Ä and ä, in
// 1252), so of two such files one would replace the other, and a file could
// stand where another entry needs a directory. Returns "A and B" (as UTF-8),
// the first two entries whose names, or the directories on their paths, are
// equal apart from case where at least one of the two is a file; empty when
// there are none. Directories whose names differ only in case merge and lose
// nothing.
std::string caseCollision(const std::vector<StoredEntry>& entries,
                          const tvcodepage::CodePage& page);

}  // namespace tvpack
