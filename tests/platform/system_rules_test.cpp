// The flags and calls per Windows version: the Windows 95 family never gets
// FILE_SHARE_DELETE, FILE_FLAG_OPEN_REPARSE_POINT or FILE_FLAG_BACKUP_SEMANTICS
// and deletes with DeleteFileA; NT 4.0 has no links either but deletes through
// the shell; Windows 2000 and later open names themselves to tell links. Wine
// accepts the NT-only flags in every version mode, so only this decision
// shows that the 9x systems never get them. Names below the target are reached
// through held directories only where links exist and ntdll's relative open
// was found; the 95 family and NT 4.0 name whole paths.
#include "platform/win32/system_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD OpenItself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

TEST(SystemRules, EachWindowsVersionGetsOnlyTheFlagsAndCallsItHas) {
  // GetVersion() values as each system returns them (build in the high word;
  // the Windows 95 family sets bit 31 and keeps its build elsewhere).
  const struct {
    const char* system;
    DWORD version;
    SystemRules expected;
  } cases[] = {
      {"Windows 95", 0xC0000004, {false, 0, 0, FileRemoval::DeleteFile}},
      {"Windows 98", 0xC0000A04, {false, 0, 0, FileRemoval::DeleteFile}},
      {"Windows Me", 0xC0005A04, {false, 0, 0, FileRemoval::DeleteFile}},
      {"Windows NT 3.51", 0x04213303, {false, 0, 0, FileRemoval::ShellDelete}},
      {"Windows NT 4.0", 0x05650004, {false, 0, 0, FileRemoval::ShellDelete}},
      {"Windows 2000", 0x08930005, {true, ShareAll, OpenItself, FileRemoval::ShellDelete}},
      {"Windows XP", 0x0A280105, {true, ShareAll, OpenItself, FileRemoval::ShellDelete}},
      {"Windows 7", 0x1DB10106, {true, ShareAll, OpenItself, FileRemoval::ShellDelete}},
      {"Windows 10", 0x4A61000A, {true, ShareAll, OpenItself, FileRemoval::ShellDelete}},
  };
  for (const auto& c : cases) {
    const SystemRules rules = systemRulesFor(c.version);
    EXPECT_EQ(rules.identifiesLinks, c.expected.identifiesLinks) << c.system;
    EXPECT_EQ(rules.identifyShare, c.expected.identifyShare) << c.system;
    EXPECT_EQ(rules.identifyFlags, c.expected.identifyFlags) << c.system;
    EXPECT_EQ(rules.fileRemoval, c.expected.fileRemoval) << c.system;
  }
}

TEST(SystemRules, TheRunningSystemGetsTheRulesOfItsVersion) {
  const SystemRules expected = systemRulesFor(GetVersion());
  const SystemRules running = runningSystemRules();
  EXPECT_EQ(running.identifiesLinks, expected.identifiesLinks);
  EXPECT_EQ(running.identifyFlags, expected.identifyFlags);
  EXPECT_EQ(running.fileRemoval, expected.fileRemoval);
}

TEST(SystemRules, OnlySystemsWithLinksAndARelativeOpenHoldTheWayBelowTheTarget) {
  const struct {
    const char* system;
    DWORD version;
    bool relativeOpenFound;
    bool holds;
  } cases[] = {
      {"Windows 95", 0xC0000004, false, false},
      {"Windows 98, should an ntdll have the call", 0xC0000A04, true, false},
      {"Windows NT 4.0", 0x05650004, true, false},
      {"Windows 2000", 0x08930005, true, true},
      {"Windows 2000 without the call", 0x08930005, false, false},
      {"Windows XP", 0x0A280105, true, true},
      {"Windows 10", 0x4A61000A, true, true},
      {"Windows 10 without the call", 0x4A61000A, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(holdsDirectoriesBelowTarget(c.version, c.relativeOpenFound), c.holds) << c.system;
  }
}

}  // namespace
