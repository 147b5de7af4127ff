// Stored names and the checks on their bytes; see stored_name.h.
#include "pack/stored_name.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "archive/archive_format.h"
#include "archive/entry_name.h"
#include "codepage/utf8.h"
#include "pack/pack_failure.h"

namespace tvpack {
namespace {

using tvcodepage::characterOf;
using tvcodepage::CodePage;

// Tests the character a byte stands for in the code page, not the byte itself: characters below
// U+0020, and U+007F through U+009F, count as controls.
bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// Windows opens COM and LPT followed by a superscript 1, 2 or 3 as devices
// too, wherever the code page holds those digits. The base is the name before
// its first dot, blanks before that dot ignored (as for the other devices).
bool isSuperscriptDevice(const std::string& component, const CodePage& page) {
  size_t length = component.find('.');
  if (length == std::string::npos) length = component.size();
  while (length > 0 && component[length - 1] == ' ') --length;
  // Only a four-byte base can be three letters and one digit. The test runs on the page's case
  // key, so the last character is matched as Unicode superscript one, two or three, whatever byte
  // the page uses for it.
  if (length != 4) return false;
  std::u32string key = tvcodepage::caseKey(page, component.substr(0, 4));
  return (key.compare(0, 3, U"COM") == 0 || key.compare(0, 3, U"LPT") == 0) &&
         (key[3] == U'\u00B9' || key[3] == U'\u00B2' || key[3] == U'\u00B3');
}

// Returns an empty string when the component can be stored, or else the first reason found,
// checked in this order: emptiness, a name Windows cannot hold, then each byte in turn. A
// backslash byte is refused, so a component cannot add a separator of its own.
std::string componentReason(const std::string& component, const CodePage& page) {
  const std::string shown = tvcodepage::decodeToUtf8(page, component);
  if (component.empty()) return "empty component";
  if (windowsCannotHoldName(component.data(), component.size()) ||
      isSuperscriptDevice(component, page)) {
    return "\"" + shown +
           "\" is a device name or ends in a dot or a blank, which Windows cannot hold";
  }
  for (char byte : component) {
    const char32_t character = characterOf(page, static_cast<uint8_t>(byte));
    if (isControl(character)) {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
      return std::string("control character ") + code + " in the name";
    }
    if (std::strchr("\\:*?\"<>|", byte) != nullptr) {
      return std::string("character '") + byte + "' not allowed in Windows names";
    }
  }
  return {};
}

}  // namespace

// Splits at every '/'. Because the loop runs while start <= size, "a/" gives "a" and then an empty
// last component, and "" gives one empty component; both are refused. "a/b" becomes "a\b". A name
// that passes always has at least one non-empty component, so an empty result means *reason was
// set.
std::string storedName(const std::string& encodedPath, const CodePage& page, std::string* reason) {
  std::string name;
  size_t start = 0;
  while (start <= encodedPath.size()) {
    size_t slash = encodedPath.find('/', start);
    if (slash == std::string::npos) slash = encodedPath.size();
    const std::string component = encodedPath.substr(start, slash - start);
    *reason = componentReason(component, page);
    if (!reason->empty()) return {};
    if (!name.empty()) name += '\\';
    name += component;
    start = slash + 1;
  }
  return name;
}

// There are two kinds of failure. A character the page cannot hold returns an empty name with
// *unheld set, so the caller can collect every such name before it refuses. Any other failure
// throws at once. The length limit counts stored bytes, backslashes included.
std::string checkedStoredName(const std::string& relative, const CodePage& page,
                              std::string* unheld) {
  tvcodepage::Encoded encoded = tvcodepage::encodeFromUtf8(page, relative);
  if (!encoded.ok) {
    *unheld = encoded.unheld;
    return {};
  }
  std::string reason;
  std::string name = storedName(encoded.bytes, page, &reason);
  if (name.empty()) {
    throw PackFailure{"cannot store the name \"" + shownText(relative) + "\": " + reason};
  }
  if (name.size() > MaxNameLength) {
    throw PackFailure{"name longer than 259 bytes: " + shownText(relative)};
  }
  return name;
}

// Walks the text as UTF-8. A valid character that is not a control is copied with all its bytes.
// Otherwise only its first byte is escaped and the walk resumes at the next byte. So "a\tb" gives
// "a\x09b", and U+0085 (bytes C2 85) gives "\xC2" and then, its second byte read alone, "\x85".
std::string shownText(const std::string& text) {
  std::string out;
  for (size_t position = 0; position < text.size();) {
    const size_t start = position;
    const std::optional<char32_t> character = tvcodepage::nextUtf8Character(text, &position);
    if (character && !isControl(*character)) {
      out.append(text, start, position - start);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[start]));
    out += escaped;
    position = start + 1;
  }
  return out;
}

// Keys every name by its case key and keeps the first name seen for each key. Each entry adds the
// directories on its path, one per backslash, and then itself. Equal bytes never collide, and
// neither do two directories. Example: "Doc\a.txt" records "Doc" as a directory; a later file
// "DOC" then collides, and the result is "Doc\a.txt and DOC", naming the entries rather than the
// prefixes.
std::string caseCollision(const std::vector<StoredEntry>& entries, const CodePage& page) {
  struct Seen {
    std::string name;  // as stored
    bool directory;
    const std::string* entry;  // the entry that brought it
  };
  std::map<std::u32string, Seen> seen;  // by the name's case key
  std::string collision;
  // True when name, a directory or not, collides with one seen before.
  auto collides = [&](const std::string& name, bool directory, const std::string& entry) {
    const auto [at, added] =
        seen.try_emplace(tvcodepage::caseKey(page, name), Seen{name, directory, &entry});
    if (added || at->second.name == name || (directory && at->second.directory)) return false;
    collision = tvcodepage::decodeToUtf8(page, *at->second.entry) + " and " +
                tvcodepage::decodeToUtf8(page, entry);
    return true;
  };
  for (const StoredEntry& entry : entries) {
    for (size_t separator = entry.name.find('\\'); separator != std::string::npos;
         separator = entry.name.find('\\', separator + 1)) {
      if (collides(entry.name.substr(0, separator), true, entry.name)) return collision;
    }
    if (collides(entry.name, entry.directory, entry.name)) return collision;
  }
  return {};
}

}  // namespace tvpack
