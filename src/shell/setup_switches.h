// The switches of an unattended installation, taken the way NSIS and Inno
// Setup setups take them, so that deployment tools that know either work
// unchanged:
//
//   /S, /SILENT, /VERYSILENT  install without any window
//   /LOG=FILE                 append the run's lines to FILE; anywhere
//   /DIR=DIR                  the target directory, one word (quoted when it
//                             holds blanks); anywhere
//   /D=DIR                    the target directory: the rest of the command
//                             line, blanks included, so it must come last
//   /?, /HELP                 show the usage
//   /_CLEANUP=ID              internal: the uninstaller's copy, started to end
//                             the removal once process ID has ended; /D= names
//                             the target
//
// Switches are separated by blanks and case-insensitive; double quotes are
// never part of a value (a blank inside them does not end it). A word that
// starts with / or - and is none of these is an unknown switch; other words
// are ignored. Without /S the program uses none of the values.
#pragma once

#include <cstdint>

#include "shell/setup_shell.h"

struct SetupSwitches {
  bool silent;                       // /S, /SILENT or /VERYSILENT was given
  bool help;                         // /? or /HELP was given
  char unknownSwitch[MAX_PATH];      // the first unknown switch (cut to fit); empty when none
  char targetDir[TargetBufferSize];  // /D= or /DIR=, at most 259 characters; empty when not given
  bool targetDirTooLong;             // it held more: targetDir is empty, nothing can go there
  char logPath[MAX_PATH];            // /LOG=, at most 259 characters; empty when not given
  bool logPathTooLong;               // /LOG= held more: logPath is empty, no log can be opened
  uint32_t removalProcess;           // /_CLEANUP=ID (internal): the uninstaller's process; 0: none
};

// The usage, as the help box and the console show it; lines end in CR LF.
extern const char SetupUsage[];

// Reads the switches from the whole command line as GetCommandLineA gives it,
// the program's name (quoted or not) first.
void readSwitches(const char* commandLine, SetupSwitches* switches);

// True for a full path: a drive letter, a colon and a (back)slash, or a UNC
// path's two (back)slashes. A relative target would depend on the directory
// the program happens to start in.
bool isFullPath(const char* path);
