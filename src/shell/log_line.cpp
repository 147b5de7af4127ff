// The log's lines; see log_line.h.
#include "shell/log_line.h"

#include <cstdint>

#include "archive/entry_name.h"

void writeLogLine(FILE* log, const char* label, const char* text, const char* more) {
  if (log == nullptr) return;
  fputs(label, log);
  for (const char* c = text; *c != 0; ++c) {
    fputc(isControlByte(static_cast<uint8_t>(*c)) ? '?' : *c, log);
  }
  fputs(more, log);
  fputs("\r\n", log);
  fflush(log);
}
