// The unattended switches read from whole command lines, program name first,
// as GetCommandLineA gives them.
#include "shell/setup_switches.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SwitchCase {
  const char* commandLine;
  bool silent;
  const char* targetDir;
  const char* logPath;
  const char* unknownSwitch = "";
  bool help = false;
  uint32_t removalProcess = 0;
};

const SwitchCase Cases[] = {
    {"SETUP.EXE", false, "", ""},
    {"SETUP.EXE /S", true, "", ""},
    {"SETUP.EXE /s", true, "", ""},
    {"SETUP.EXE\t/S\t", true, "", ""},
    {"\"C:\\Program Files\\Setups\\SETUP.EXE\" /S", true, "", ""},
    {"\"C:\\Setups\\SETUP.EXE\"/S", true, "", ""},
    // The program's name is no switch, whatever it holds.
    {"\"C:\\Downloads\\SETUP /S.EXE\"", false, "", ""},
    {"C:\\Downloads\\SETUP.EXE/S", false, "", ""},
    {"\"C:\\Downloads\\SETUP /S", false, "", ""},
    // /D= takes the rest of the line, blanks included, but not the blanks that end it.
    {"SETUP.EXE /S /D=C:\\A B", true, "C:\\A B", ""},
    {"SETUP.EXE /S /d=C:\\Silent Target  \t", true, "C:\\Silent Target", ""},
    {"SETUP.EXE /S /D=", true, "", ""},
    // Not last: what follows belongs to the directory, switches included.
    {"SETUP.EXE /D=C:\\A /S", false, "C:\\A /S", ""},
    {"SETUP.EXE /S /D=C:\\A /LOG=C:\\setup.log", true, "C:\\A /LOG=C:\\setup.log", ""},
    // Quotes are never part of a value; blanks inside them do not end it.
    {"SETUP.EXE /S /D=\"C:\\A B\"", true, "C:\\A B", ""},
    {"SETUP.EXE /S \"/D=C:\\A B\"", true, "C:\\A B", ""},
    {"SETUP.EXE /S /LOG=\"C:\\My Logs\\setup.log\"", true, "", "C:\\My Logs\\setup.log"},
    {"SETUP.EXE \"/LOG=C:\\My Logs\\setup.log\" /S", true, "", "C:\\My Logs\\setup.log"},
    {"SETUP.EXE /LOG=\"C:\\Logs /S\\setup.log\"", false, "", "C:\\Logs /S\\setup.log"},
    {"SETUP.EXE /S /Log=C:\\setup.log /D=C:\\T", true, "C:\\T", "C:\\setup.log"},
    {"SETUP.EXE /S /LOG=first.log /log=second.log", true, "", "second.log"},
    {"SETUP.EXE /S /LOG=", true, "", ""},
    // Read without /S too; the program then uses none of them.
    {"SETUP.EXE /LOG=C:\\setup.log /D=C:\\T", false, "C:\\T", "C:\\setup.log"},
    // Words that are no switch are ignored.
    {"SETUP.EXE S install.log /S", true, "", ""},
    {"SETUP.EXE \"\" /S", true, "", ""},
    // The Inno Setup spellings, in any case; /DIR= anywhere, one word, quotes dropped.
    {"SETUP.EXE /SILENT", true, "", ""},
    {"SETUP.EXE /verysilent /Dir=C:\\X", true, "C:\\X", ""},
    {"SETUP.EXE /DIR=\"C:\\A B\" /VERYSILENT /LOG=C:\\x.log", true, "C:\\A B", "C:\\x.log"},
    {"SETUP.EXE /S /DIR=C:\\first /D=C:\\last one", true, "C:\\last one", ""},
    // The usage is asked for.
    {"SETUP.EXE /?", false, "", "", "", true},
    {"SETUP.EXE /help /S", true, "", "", "", true},
    // A switch the program does not know is named, the first one only; a
    // switch that only begins like one of ours is none of them.
    {"SETUP.EXE /NCRC /S /SP-", true, "", "", "/NCRC"},
    {"SETUP.EXE -S", false, "", "", "-S"},
    {"SETUP.EXE /Sx /LOG C:\\x", false, "", "", "/Sx"},
    {"SETUP.EXE /S \"/SUPPRESS MSGBOXES\"", true, "", "", "/SUPPRESS MSGBOXES"},
    {"SETUP.EXE /?x", false, "", "", "/?x"},
    {"SETUP.EXE /DIRECTORY=C:\\X", false, "", "", "/DIRECTORY=C:\\X"},
    // The uninstaller's copy: the process to wait for, the target after /D=.
    {"\"C:\\Temp\\TVU1.TMP\" /_CLEANUP=4096 /D=C:\\Program Files\\QV\\", false,
     "C:\\Program Files\\QV\\", "", "", false, 4096},
    {"SETUP.EXE /_cleanup=12x /S", true, "", "", "", false, 12},
};

TEST(SetupSwitches, CommandLinesGiveSilentTargetAndLog) {
  for (const SwitchCase& item : Cases) {
    SetupSwitches switches;
    readSwitches(item.commandLine, &switches);
    EXPECT_EQ(switches.silent, item.silent) << item.commandLine;
    EXPECT_STREQ(switches.targetDir, item.targetDir) << item.commandLine;
    EXPECT_FALSE(switches.targetDirTooLong) << item.commandLine;
    EXPECT_STREQ(switches.logPath, item.logPath) << item.commandLine;
    EXPECT_FALSE(switches.logPathTooLong) << item.commandLine;
    EXPECT_STREQ(switches.unknownSwitch, item.unknownSwitch) << item.commandLine;
    EXPECT_EQ(switches.help, item.help) << item.commandLine;
    EXPECT_EQ(switches.removalProcess, item.removalProcess) << item.commandLine;
  }
}

struct PathCase {
  const char* path;
  bool full;
};

// Anything else depends on the directory the program starts in.
TEST(SetupSwitches, OnlyDriveAndUncPathsAreFullPaths) {
  const PathCase Paths[] = {
      {"C:\\Tarnivole", true},  {"c:/Tarnivole", true},   {"\\\\server\\share\\QV", true},
      {"relative\\dir", false}, {"C:Tarnivole", false},   {"\\Tarnivole", false},
      {".\\Tarnivole", false},  {"..\\Tarnivole", false}, {"1:\\Tarnivole", false},
  };
  for (const PathCase& item : Paths) EXPECT_EQ(isFullPath(item.path), item.full) << item.path;
}

// A value is never cut to fit: a cut path could name another place.
TEST(SetupSwitches, ValuesLongerThan259CharactersAreNotTaken) {
  const std::string longest = "C:\\" + std::string(256, 'd');
  const std::string tooLong = longest + "x";
  SetupSwitches switches;

  readSwitches(("SETUP.EXE /S /LOG=" + longest + " /D=" + longest + "  ").c_str(), &switches);
  EXPECT_EQ(switches.logPath, longest);
  EXPECT_EQ(switches.targetDir, longest);
  EXPECT_FALSE(switches.targetDirTooLong);

  readSwitches(("SETUP.EXE /LOG=" + tooLong + " /S /D=" + tooLong).c_str(), &switches);
  EXPECT_TRUE(switches.silent);
  EXPECT_STREQ(switches.logPath, "");
  EXPECT_TRUE(switches.logPathTooLong);
  EXPECT_STREQ(switches.targetDir, "");
  EXPECT_TRUE(switches.targetDirTooLong);

  readSwitches(("SETUP.EXE /DIR=\"" + tooLong + "\" /S").c_str(), &switches);
  EXPECT_TRUE(switches.silent);
  EXPECT_STREQ(switches.targetDir, "");
  EXPECT_TRUE(switches.targetDirTooLong);
}

}  // namespace
