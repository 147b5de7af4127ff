// The switches of an unattended installation, taken the way NSIS setups take
// them, so that deployment tools that know those work unchanged:
//
//   /S         install without any window
//   /LOG=FILE  append a line per file and one with the result to FILE
//   /D=DIR     the target directory: the rest of the command line, blanks
//              included, so it must come last
//
// Switches are separated by blanks and case-insensitive; double quotes are
// never part of a value (a blank inside them does not end it). Other words
// are ignored. Without /S the program uses none of them.
#pragma once

#include "shell/setup_shell.h"

struct SetupSwitches {
  bool silent;                       // /S was given
  char targetDir[TargetBufferSize];  // /D=, at most 259 characters; empty when not given
  bool targetDirTooLong;             // /D= held more: targetDir is empty, nothing can go there
  char logPath[MAX_PATH];            // /LOG=; empty when not given or longer than 259 characters
};

// Reads the switches from the whole command line as GetCommandLineA gives it,
// the program's name (quoted or not) first.
void readSwitches(const char* commandLine, SetupSwitches* switches);
