// The GetVersion() value: the major version in the low byte, the minor one in
// the next, and bit 31 set on the Windows 95 family.
#include "platform/win32/system_rules.h"

namespace {

constexpr DWORD Windows95Family = 0x80000000u;
// Windows 2000, NTFS 5: reparse points, FILE_FLAG_OPEN_REPARSE_POINT.
constexpr DWORD FirstMajorWithLinks = 5;

}  // namespace

SystemRules systemRulesFor(DWORD version) {
  if ((version & Windows95Family) != 0) return {false, 0, 0, FileRemoval::DeleteFile};
  if ((version & 0xFF) < FirstMajorWithLinks) return {false, 0, 0, FileRemoval::ShellDelete};
  return {true, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, FileRemoval::ShellDelete};
}

SystemRules runningSystemRules() {
  return systemRulesFor(GetVersion());
}

bool holdsDirectoriesBelowTarget(DWORD version, bool relativeOpenFound) {
  return systemRulesFor(version).identifiesLinks && relativeOpenFound;
}
