// The installation run of `tvsfx extract`: the setup program's own install
// policy, with the console's display in place of the platform's. Each
// decoded entry's stored name goes to standard output (unless quiet), the
// progress bar follows the bytes unpacked, and the first failure becomes one
// line saying what happened to which file and why.
#pragma once

#include <string>

class ProgressBar;

struct ConsoleInstall {
  int result;           // the run's result code
  std::string failure;  // one line when the result is not 0
};

// Installs the archive in archivePath into target (internal form, with room
// for the backslash the run appends).
ConsoleInstall installFromConsole(const char* archivePath, char* target, ProgressBar& bar,
                                  bool quiet);
