// The installation run of `tvsfx extract`: the setup program's own
// installation, told to the console. Each decoded entry's stored name goes to
// standard output (unless quiet), the progress bar follows the bytes
// unpacked, and the first failure becomes one line saying what happened to
// which file and why.
#pragma once

#include <string>

#include "codepage/code_page.h"

class OpenedArchive;
class ProgressBar;

struct ConsoleInstall {
  int result;           // the run's result code
  std::string failure;  // one line when the result is not 0
};

// The files an installation creates are named in UTF-8, their stored names
// read in page (on POSIX; Windows takes the stored bytes as they stand).
void nameFilesIn(const tvcodepage::CodePage& page);

// Installs the opened archive (archivePath as the user gave it, for
// messages) into target (internal form, at most 259 characters).
ConsoleInstall installFromConsole(OpenedArchive& archive, const char* archivePath,
                                  const char* target, ProgressBar& bar, bool quiet);
