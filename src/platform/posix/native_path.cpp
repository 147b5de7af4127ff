#include "platform/posix/native_path.h"

#include <cstring>

#include "platform/platform.h"

namespace {

NameTranslation nameTranslation = nullptr;

}  // namespace

void platformTranslateNamesBelow(NameTranslation translation) {
  nameTranslation = translation;
}

bool toNativePath(const char* path, NativePath& native) {
  int i = 0;
  for (; path[i] != '\0'; ++i) {
    if (i + 1 >= PATH_MAX) return false;
    native.text[i] = path[i] == '\\' ? '/' : path[i];
  }
  native.text[i] = '\0';
  return true;
}

bool toNativePathBelow(const char* path, size_t below, NativePath& native) {
  if (nameTranslation == nullptr || strlen(path) < below) return toNativePath(path, native);
  // The target part as it is, then the name's text; separators are ASCII in
  // every code page, so they come through the translation unchanged.
  NativePath joined;
  memcpy(joined.text, path, below);
  if (!nameTranslation(path + below, joined.text + below, sizeof joined.text - below)) return false;
  return toNativePath(joined.text, native);
}
