// The proposal is built in the caller's 260-byte buffer: the recorded value
// when it reads back as a non-empty string, otherwise the parent of the
// Windows directory plus "Programme" when that name exists there (German
// systems), else "Program Files", plus "Tarnivole".
#include "install/install_location.h"

#include <cstring>

#include "archive/entry_name.h"
#include "base/path_limits.h"
#include "install/path_ops.h"
#include "platform/platform.h"
#include "product/product_data.h"

namespace {

// Reads the recorded directory as a string. A value stored without its NUL
// (written by something else) is ended after its bytes when there is room,
// refused when it fills the whole buffer.
bool readRecordedDir(char* buffer) {
  const int32_t length = platformReadUserValue(RecordKey, RecordValue, buffer, PathBufferSize);
  if (length <= 0) return false;
  if (buffer[length - 1] != '\0') {
    if (length >= PathBufferSize) return false;
    buffer[length] = '\0';
  }
  return buffer[0] != '\0';
}

// "X:" at the path's start.
bool isDriveAt(const char* path) {
  return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
         path[1] == ':';
}

bool isBareDrive(const char* path) {
  return isDriveAt(path) && path[2] == '\0';
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// "." and ".." name the directories around, which Windows holds.
bool isDotName(const char* component, size_t length) {
  return (length == 1 && component[0] == '.') ||
         (length == 2 && component[0] == '.' && component[1] == '.');
}

// Longest text the proposal adds to the parent of the Windows directory:
// "Program Files" (13), a backslash and "Tarnivole" (9).
constexpr size_t LongestSuffix = 13 + 1 + 9;

}  // namespace

void defaultInstallDir(char* buffer) {
  buffer[0] = '\0';
  if (readRecordedDir(buffer)) return;

  buffer[0] = '\0';
  platformWindowsDirectory(buffer, PathBufferSize);
  cutLastComponent(buffer);
  addTrailingSlash(buffer);
  // A parent so deep that the proposal would not fit counts as an unknown
  // Windows directory: the proposal becomes relative instead of running past
  // the buffer.
  if (strlen(buffer) + LongestSuffix >= PathBufferSize) buffer[0] = '\0';
  const size_t folderStart = strlen(buffer);
  strcat(buffer, GermanProgramsFolder);
  if (!pathExists(buffer)) strcpy(buffer + folderStart, ProgramsFolder);
  addTrailingSlash(buffer);
  strcat(buffer, ProductFolder);
}

void recordInstallDir(const char* path) {
  platformWriteUserValue(RecordKey, RecordValue, path);
}

void settleInstallDir(char* path) {
  if (isBareDrive(path)) addTrailingSlash(path);
}

bool installDirCanHoldFiles(const char* path) {
  const size_t length = strlen(path);
  const bool endsInSeparator = length > 0 && isSeparator(path[length - 1]);
  // The target, its backslash and one character.
  if (length + (endsInSeparator ? 0 : 1) + 1 > static_cast<size_t>(MaxNameLength)) return false;
  size_t start = isDriveAt(path) ? 2 : 0;
  while (start < length) {
    size_t end = start;
    while (end < length && !isSeparator(path[end])) ++end;
    const char* component = path + start;
    const size_t componentLength = end - start;
    if (!isDotName(component, componentLength) &&
        windowsCannotHoldName(component, componentLength)) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool createAndRecordInstallDir(char* path) {
  settleInstallDir(path);
  if (!installDirCanHoldFiles(path)) return false;
  if (!pathExists(path) && createPath(path) != PathDone) return false;
  if (!directoryExists(path)) return false;
  recordInstallDir(path);
  return true;
}
