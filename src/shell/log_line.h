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
