// Names and paths for the terminal; see shown_text.h.
#include "shown_text.h"

#include <cstdint>
#include <filesystem>

namespace {

bool controlsTerminal(uint8_t byte) {
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

}  // namespace

std::string printableName(const std::string& name) {
  std::string text = name;
  for (char& c : text) {
    if (controlsTerminal(static_cast<uint8_t>(c))) c = '?';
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
