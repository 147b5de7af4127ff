// Names and paths for the terminal; see shown_text.h.
#include "shown_text.h"

#include <cstdint>
#include <filesystem>

#include "archive/entry_name.h"

std::string printableName(const std::string& name) {
  std::string text = name;
  for (char& c : text) {
    if (isControlByte(static_cast<uint8_t>(c))) c = '?';
  }
  return text;
}

std::string shownPath(const std::string& internalPath) {
  std::string text = printableName(internalPath);
  for (char& c : text) {
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return text;
}
