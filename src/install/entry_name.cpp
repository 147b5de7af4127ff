// The stored name is checked component by component: a colon anywhere would
// name a drive or a stream, a leading separator or an empty component would
// step out of the target directory or change its meaning, and a component
// that Windows cannot hold would step out (".."), open a device ("NUL",
// "com1.txt") or name another file ("A." is "A").
#include "install/entry_name.h"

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
// digit 1 to 9.
constexpr const char* DeviceNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};

bool isDeviceName(const char* base, size_t length) {
  for (const char* device : DeviceNames) {
    if (equalsIgnoringCase(base, length, device)) return true;
  }
  return length == 4 &&
         (equalsIgnoringCase(base, 3, "COM") || equalsIgnoringCase(base, 3, "LPT")) &&
         base[3] >= '1' && base[3] <= '9';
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

bool entryNameIsSafe(const char* name) {
  if (strchr(name, ':') != nullptr) return false;
  const char* component = name;
  for (const char* p = name;; ++p) {
    if (*p != '\0' && !isSeparator(*p)) continue;
    const size_t length = static_cast<size_t>(p - component);
    if (length == 0) return false;  // empty name, leading separator, doubled or final one
    if (windowsCannotHoldName(component, length)) return false;
    if (*p == '\0') return true;
    component = p + 1;
  }
}
