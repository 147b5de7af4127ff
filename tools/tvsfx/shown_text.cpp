// Names and paths for the terminal; see shown_text.h.
#include "shown_text.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "archive/entry_name.h"
#include "codepage/utf8.h"

namespace {

const tvcodepage::CodePage* shownCodePage = nullptr;

const tvcodepage::CodePage& codePage() {
  if (shownCodePage == nullptr)
    shownCodePage = tvcodepage::findCodePage(tvcodepage::DefaultCodePage);
  return *shownCodePage;
}

// A character a terminal takes as a control: those of the control bytes
// (C0, DEL, C1), as code points.
[[maybe_unused]] bool controlsTerminal(char32_t character) {
  return character < 0x100 && isControlByte(static_cast<uint8_t>(character));
}

// Bytes as they stand, each control byte as '?'.
[[maybe_unused]] std::string printableBytes(const std::string& bytes) {
  std::string text = bytes;
  for (char& c : text) {
    if (isControlByte(static_cast<uint8_t>(c))) c = '?';
  }
  return text;
}

}  // namespace

void showNamesIn(const tvcodepage::CodePage& page) {
  shownCodePage = &page;
}

std::string storedNameUtf8(const std::string& stored) {
  return tvcodepage::decodeToUtf8(codePage(), stored);
}

#ifdef _WIN32

std::string storedNameText(const std::string& stored) {
  return stored;
}

std::string printableName(const std::string& stored) {
  return printableBytes(stored);
}

#else

std::string storedNameText(const std::string& stored) {
  return storedNameUtf8(stored);
}

// UTF-8 text with each control character as '?'; a byte that starts no valid
// sequence counts as a character of its own number.
std::string printableText(const std::string& utf8) {
  std::string text;
  for (size_t position = 0; position < utf8.size();) {
    const size_t start = position;
    const std::optional<char32_t> character = tvcodepage::nextUtf8Character(utf8, &position);
    if (character) {
      tvcodepage::appendUtf8(text, controlsTerminal(*character) ? U'?' : *character);
    } else {
      const uint8_t byte = static_cast<uint8_t>(utf8[start]);
      text += controlsTerminal(byte) ? '?' : static_cast<char>(byte);
    }
  }
  return text;
}

std::string printableName(const std::string& stored) {
  return printableText(storedNameText(stored));
}

#endif

std::string shownPath(const std::string& internalPath) {
#ifdef _WIN32
  std::string text = printableBytes(internalPath);
#else
  std::string text = printableText(internalPath);
#endif
  for (char& c : text) {
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return text;
}

std::string shownPathBelow(const std::string& internalTarget, const std::string& stored) {
  std::string name = printableName(stored);
  for (char& c : name) {
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  const bool joined = !internalTarget.empty() && internalTarget.back() == '\\';
  return shownPath(joined ? internalTarget : internalTarget + "\\") + name;
}
