// The --codepage option; see code_page_option.h.
#include "code_page_option.h"

OptionSpec codePageOption(const char* help) {
  return {0, "codepage", "N", help};
}

const tvcodepage::CodePage* readCodePage(const CommandLine& line, std::string& error) {
  if (!line.has("codepage")) return tvcodepage::findCodePage(tvcodepage::DefaultCodePage);
  const std::string text = line.value("codepage");
  // Only up to five decimal digits reach stoi, so it cannot throw: "01252" gives 1252, while "-1"
  // or "12x" give null with the error line.
  const bool digits =
      !text.empty() && text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
  const tvcodepage::CodePage* page = digits ? tvcodepage::findCodePage(std::stoi(text)) : nullptr;
  if (page == nullptr) {
    error = "no code page '" + text + "' (there are " + tvcodepage::codePageNumbers() + ")";
  }
  return page;
}
