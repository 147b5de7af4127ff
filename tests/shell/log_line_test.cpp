// The unattended log's lines: a stored name inside an output name cannot
// write lines of its own or escape sequences into the log.
#include "shell/log_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string loggedLine(const char* label, const char* text) {
  std::FILE* log = std::tmpfile();
  writeLogLine(log, label, text);
  std::string line(static_cast<size_t>(std::ftell(log)), '\0');
  std::rewind(log);
  EXPECT_EQ(std::fread(line.data(), 1, line.size(), log), line.size());
  std::fclose(log);
  return line;
}

TEST(LogLine, ControlBytesOfANameAreQuestionMarksAsOnTheConsole) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"C:\\T\\README.TXT", "Installed: C:\\T\\README.TXT\r\n"},
      {"C:\\T\\a\r\nInstalled: C\\Windows\\System32\\evil.dll",
       "Installed: C:\\T\\a??Installed: C\\Windows\\System32\\evil.dll\r\n"},
      {"C:\\T\\x\r\nExit code 0: done", "Installed: C:\\T\\x??Exit code 0: done\r\n"},
      {"C:\\T\\\x1b]0;title\x07\x1b[2J", "Installed: C:\\T\\?]0;title??[2J\r\n"},
      {"C:\\T\\\x9b"
       "31m\x7f"
       "caf\xe9",
       "Installed: C:\\T\\?31m?caf\xe9\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(loggedLine("Installed: ", c.text), c.line) << c.line;
}

}  // namespace
