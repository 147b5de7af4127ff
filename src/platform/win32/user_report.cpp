// What the user sees: the progress line the caller hands over (a static
// control) and message boxes owned by its window. Without them the run is a
// console one (the payload tool, the tests): the name and the message go to
// the standard streams, and no box can hold up a run that nobody watches.
#include <windows.h>

#include <cstdio>

#include "platform/platform.h"

void platformShowProgress(ProgressLine line, const char* name) {
  if (line == nullptr) {
    // fputs rather than printf: formatted output would pull MinGW's own printf
    // into the setup stub and nearly double its size.
    fputs(name, stdout);
    fputc('\n', stdout);
    return;
  }
  SetWindowTextA(static_cast<HWND>(line), name);
}

void platformShowError(WindowHandle owner, const char* text, const char* caption) {
  if (owner == nullptr) {
    fputs(caption, stderr);
    fputs(": ", stderr);
    fputs(text, stderr);
    fputc('\n', stderr);
    return;
  }
  MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK | MB_ICONERROR);
}
