// Reading the command line for the unattended switches. The program has no C
// runtime start-up arguments to spare and no C++ runtime at all, so the line
// is walked by hand: one cursor that drops double quotes and knows whether a
// blank ends the current word.
#include "shell/setup_switches.h"

#include <cstring>

namespace {

bool isBlank(char character) {
  return character == ' ' || character == '\t';
}

char toUpper(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                              : character;
}

// A position in the command line. Between `at` and `end`; quoted while inside
// a pair of double quotes, where a blank does not end a word.
struct Cursor {
  const char* at;
  const char* end;
  bool quoted;
};

// The next character of the current word, quotes dropped; 0 at the word's end,
// which is a blank outside quotes or the cursor's end. With toEnd, blanks do
// not end it.
char nextChar(Cursor* cursor, bool toEnd) {
  while (cursor->at != cursor->end) {
    const char character = *cursor->at;
    if (character == '"') {
      cursor->quoted = !cursor->quoted;
      ++cursor->at;
      continue;
    }
    if (isBlank(character) && !cursor->quoted && !toEnd) return 0;
    ++cursor->at;
    return character;
  }
  return 0;
}

void skipRest(Cursor* cursor, bool toEnd) {
  while (nextChar(cursor, toEnd) != 0) {
  }
}

// True, with the cursor moved past it, when the word goes on with name
// (upper case; the word in any case).
bool takeName(Cursor* cursor, const char* name) {
  Cursor probe = *cursor;
  for (; *name != 0; ++name) {
    if (toUpper(nextChar(&probe, false)) != *name) return false;
  }
  *cursor = probe;
  return true;
}

// True, with the cursor moved past it, when the word is name and nothing more.
bool takeWord(Cursor* cursor, const char* name) {
  Cursor probe = *cursor;
  if (!takeName(&probe, name) || nextChar(&probe, false) != 0) return false;
  *cursor = probe;
  return true;
}

// Copies the rest of the word, cut to fit, into buffer of size bytes: for
// naming an unknown switch, where a cut does no harm.
void copyCut(Cursor* cursor, char* buffer, int size) {
  int length = 0;
  for (char character; (character = nextChar(cursor, false)) != 0;) {
    if (length < size - 1) buffer[length++] = character;
  }
  buffer[length] = 0;
}

// Copies the rest of the word (toEnd: of the line) into buffer of size bytes.
// A value that does not fit is not cut, which could name another place: the
// buffer is left empty and the result is false.
bool copyValue(Cursor* cursor, bool toEnd, char* buffer, int size) {
  int length = 0;
  for (char character; (character = nextChar(cursor, toEnd)) != 0;) {
    if (length == size - 1) {
      buffer[0] = 0;
      skipRest(cursor, toEnd);
      return false;
    }
    buffer[length++] = character;
  }
  buffer[length] = 0;
  return true;
}

// Windows' own rule for the program's name: one that starts with a double
// quote runs to the next one, any other to the first blank.
const char* afterProgramName(const char* line) {
  if (*line == '"') {
    const char* closing = std::strchr(line + 1, '"');
    return closing != nullptr ? closing + 1 : line + std::strlen(line);
  }
  while (*line != 0 && !isBlank(*line)) ++line;
  return line;
}

}  // namespace

const char SetupUsage[] =
    "SETUP.EXE [/S | /SILENT | /VERYSILENT] [/LOG=FILE] [/DIR=DIR | /D=DIR]\r\n"
    "\r\n"
    "  /S, /SILENT, /VERYSILENT  install without any window\r\n"
    "  /LOG=FILE   append the run's lines to FILE (the folder must exist)\r\n"
    "  /DIR=DIR    the target directory, a full path; quoted when it holds blanks\r\n"
    "  /D=DIR      the same, last on the line, without quotes\r\n"
    "  /?, /HELP   show this text\r\n"
    "\r\n"
    "Exit codes: 0 installed, 1 a file not installed, 2 no archive, 3 a checksum\r\n"
    "failed, 4 no target directory (or not a full path), 5 unknown switch,\r\n"
    "6 log not opened, 9 no memory.\r\n"
    "\r\n"
    "UNINSTAL.EXE [/S] [/LOG=FILE] in the target removes the installation.\r\n"
    "Exit codes: 0 removed, 7 no list of installed files, 8 something not\r\n"
    "removed, 10 answered No.\r\n";

void readSwitches(const char* commandLine, SetupSwitches* switches) {
  *switches = {};
  Cursor cursor = {afterProgramName(commandLine), commandLine + std::strlen(commandLine), false};
  for (;;) {
    while (cursor.at != cursor.end && isBlank(*cursor.at)) ++cursor.at;
    if (cursor.at == cursor.end) return;
    if (takeName(&cursor, "/D=")) {
      // The rest of the line, without the blanks that end it.
      while (cursor.end != cursor.at && isBlank(cursor.end[-1])) --cursor.end;
      switches->targetDirTooLong =
          !copyValue(&cursor, true, switches->targetDir, sizeof switches->targetDir - 1);
      return;
    }
    if (takeWord(&cursor, "/S") || takeWord(&cursor, "/SILENT") ||
        takeWord(&cursor, "/VERYSILENT")) {
      switches->silent = true;
    } else if (takeWord(&cursor, "/?") || takeWord(&cursor, "/HELP")) {
      switches->help = true;
    } else if (takeName(&cursor, "/LOG=")) {
      switches->logPathTooLong =
          !copyValue(&cursor, false, switches->logPath, sizeof switches->logPath);
    } else if (takeName(&cursor, "/_CLEANUP=")) {
      for (char digit; (digit = nextChar(&cursor, false)) >= '0' && digit <= '9';) {
        switches->removalProcess = switches->removalProcess * 10 + (digit - '0');
      }
    } else if (takeName(&cursor, "/DIR=")) {
      switches->targetDirTooLong =
          !copyValue(&cursor, false, switches->targetDir, sizeof switches->targetDir - 1);
    } else {
      Cursor probe = cursor;
      const char first = nextChar(&probe, false);
      if ((first == '/' || first == '-') && switches->unknownSwitch[0] == 0) {
        copyCut(&cursor, switches->unknownSwitch, sizeof switches->unknownSwitch);
      }
    }
    skipRest(&cursor, false);  // of a word that is no switch
  }
}

bool isFullPath(const char* path) {
  const bool drive = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
  if (drive) return path[2] == '\\' || path[2] == '/';
  return (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}
