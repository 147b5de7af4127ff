// The log's lines; see log_line.h.
#include "shell/log_line.h"

#include <cstdint>
#include <cstring>

#include "archive/entry_name.h"
#include "platform/stream_ops.h"
#include "product/product_data.h"
#include "shell/setup_switches.h"

namespace {

// Two decimal digits of value (0..99) at text.
void putTwoDigits(char* text, int value) {
  // Tens digit, then units: 7 gives "07"; only values 0..99 give two digits.
  text[0] = static_cast<char>('0' + value / 10);
  text[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

// Written by hand: the runtime's formatted printing would outweigh the rest
// of the log.
void writeStartLine(FILE* log, const char* what) {
  if (log == nullptr) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  char stamp[] = "YYYY-MM-DD HH:MM:SS";
  // The year goes in as two pairs, its hundreds and then the rest, so each call stays within
  // 0..99.
  putTwoDigits(stamp, now.wYear / 100);
  putTwoDigits(stamp + 2, now.wYear % 100);
  putTwoDigits(stamp + 5, now.wMonth);
  putTwoDigits(stamp + 8, now.wDay);
  putTwoDigits(stamp + 11, now.wHour);
  putTwoDigits(stamp + 14, now.wMinute);
  putTwoDigits(stamp + 17, now.wSecond);
  // The product name is the first ProductNameLength bytes of SuccessMessage, copied out and
  // terminated here.
  char product[ProductNameLength + 1];
  std::memcpy(product, SuccessMessage, ProductNameLength);
  product[ProductNameLength] = 0;
  fputs(what, log);
  fputs(" started ", log);
  fputs(stamp, log);
  fputs(": ", log);
  fputs(product, log);
  fputs(" ", log);
  fputs(VersionNumber, log);
  // The line ends through writeLogLine, so the command line gets its control bytes as '?' and the
  // line is flushed.
  writeLogLine(log, ", command line: ", GetCommandLineA());
}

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

void writeExitLine(FILE* log, int exitCode, const char* text) {
  // Both digits, then ": "; for exit code 5 the text is "05: ", and code + 1 skips the zero,
  // giving "5: ".
  char code[] = {static_cast<char>('0' + exitCode / 10), static_cast<char>('0' + exitCode % 10),
                 ':', ' ', 0};
  writeLogLine(log, "Exit code ", code + (exitCode < 10), text);
}

bool openRunLog(const SetupSwitches& switches, FILE** log) {
  *log = nullptr;
  if (switches.logPathTooLong) return false;
  if (switches.logPath[0] != 0) *log = openShared(switches.logPath, "ab", ShareDenyNone);
  // True when no log was asked for, since *log stays null and every write does nothing, or when it
  // opened.
  return switches.logPath[0] == 0 || *log != nullptr;
}
