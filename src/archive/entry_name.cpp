// The stored name is checked component by component: a colon anywhere would
// name a drive or a stream, a leading separator or an empty component would
// step out of the target directory or change its meaning, and a component
// that Windows cannot hold would step out (".."), open a device ("NUL",
// "com1.txt") or name another file ("A." is "A").
#include "archive/entry_name.h"

#include <cstdint>
#include <cstring>

namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(const char* text, size_t length, const char* upper) {
  if (strlen(upper) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (upperAscii(text[i]) != upper[i]) return false;
  }
  return true;
}

// The devices Windows opens whatever the folder; COM and LPT also take a
// digit 1 to 9, or a superscript 1, 2 or 3, which Windows counts as digits
// there (code page 1252, the setup program's names: 0xB9, 0xB2, 0xB3).
constexpr const char* DeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};

bool isPortDigit(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (c >= '1' && c <= '9') || byte == 0xB9 || byte == 0xB2 || byte == 0xB3;
}

bool isDeviceName(const char* base, size_t length) {
  for (const char* device : DeviceNames) {
    if (equalsIgnoringCase(base, length, device)) return true;
  }
  return length == 4 &&
         (equalsIgnoringCase(base, 3, "COM") || equalsIgnoringCase(base, 3, "LPT")) &&
         isPortDigit(base[3]);
}

// "." or "..": the directory itself or its parent.
bool isDotName(const char* component, size_t length) {
  return (length == 1 && component[0] == '.') ||
         (length == 2 && component[0] == '.' && component[1] == '.');
}

}  // namespace

bool windowsCannotHoldName(const char* component, size_t length) {
  if (length == 0) return false;
  const char last = component[length - 1];
  if (last == '.' || last == ' ') return true;
  size_t base = 0;
  while (base < length && component[base] != '.') ++base;
  while (base > 0 && component[base - 1] == ' ') --base;
  return isDeviceName(component, base);
}

NameVerdict checkEntryName(const char* name) {
  if (strchr(name, ':') != nullptr) return NameLeadsOutside;
  NameVerdict verdict = NameSafe;
  const char* component = name;
  for (const char* p = name;; ++p) {
    if (*p != '\0' && !isSeparator(*p)) continue;
    const size_t length = static_cast<size_t>(p - component);
    // An empty name, a leading separator, a doubled or a final one.
    if (length == 0) return NameLeadsOutside;
    if (isDotName(component, length)) return NameLeadsOutside;
    if (windowsCannotHoldName(component, length)) verdict = NameNotHeld;
    if (*p == '\0') return verdict;
    component = p + 1;
  }
}
