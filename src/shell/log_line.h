// One line of the unattended run's log. Stored names reach the log inside
// output names, so a name with CR LF could otherwise write lines of its own
// (a false "Installed:" or "Exit code 0") or escape sequences: the text part
// of a line has every control byte as '?', as the console shows names.
#pragma once

#include <cstdio>

// label, then text with control bytes as '?', then more, and a Windows line
// end; written through at once, so that what has happened is in the log even
// when the run is stopped. Nothing when log is null.
void writeLogLine(FILE* log, const char* label, const char* text, const char* more = "");

// "WHAT started YYYY-MM-DD HH:MM:SS: QV Tarnivole 2.21, command line: ...",
// in local time (what: "Setup", "Removal").
void writeStartLine(FILE* log, const char* what);

// "Exit code N: TEXT" (N one digit or two).
void writeExitLine(FILE* log, int exitCode, const char* text);

// The log that /LOG= asks for, opened for appending (null when none was
// asked for). False when one was asked for and cannot be opened: a run that
// cannot be accounted for does nothing.
struct SetupSwitches;
bool openRunLog(const SetupSwitches& switches, FILE** log);
