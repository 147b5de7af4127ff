// What the user sees of a console run: each entry's name on standard output,
// one line per entry, and messages on standard error as "CAPTION: TEXT". A
// command that wants a display of its own (tvsfx) supplies its own hooks.
#include "platform/platform.h"

void platformShowProgress(ProgressLine /*line*/, const char* name) {
  printf("%s\n", name);
}

void platformShowError(WindowHandle /*owner*/, const char* text, const char* caption) {
  fflush(stdout);
  fprintf(stderr, "%s: %s\n", caption, text);
}
