// The proposed install directory and its record through the POSIX backend:
// the record is a file under $XDG_CONFIG_HOME, and $TV_WINDOWS_DIR stands for
// the Windows directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "install/install_location.h"
#include "install/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using tvtest::ScratchDir;

// Points the record and the Windows directory into a scratch directory.
class InstallLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", scratch.path().string().c_str(), 1);
    setenv("TV_WINDOWS_DIR", (scratch.path() / "OS" / "WINDOWS").string().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("TV_WINDOWS_DIR");
  }
  std::string proposal() {
    char buffer[260];
    std::fill(std::begin(buffer), std::end(buffer), 'x');  // what it held does not matter
    defaultInstallDir(buffer);
    return buffer;
  }
  fs::path recordFile() const { return scratch.path() / "Software" / "Tarnivole" / "Dir"; }
  void storeRecord(const std::string& bytes) { tvtest::writeFile(recordFile(), bytes); }

  ScratchDir scratch;
};

TEST_F(InstallLocation, WithoutRecordProposesProgramFilesBesideTheWindowsDirectory) {
  EXPECT_EQ(proposal(), scratch.internal("OS\\Program Files\\Tarnivole"));
}

TEST_F(InstallLocation, AnyExistingProgrammeBesideTheWindowsDirectoryIsChosen) {
  // Only the name's existence is asked: a file counts as much as a directory.
  for (bool asFile : {false, true}) {
    const fs::path programme = scratch.path() / "OS" / "Programme";
    if (asFile) {
      tvtest::writeFile(programme, "");
    } else {
      fs::create_directories(programme);
    }
    EXPECT_EQ(proposal(), scratch.internal("OS\\Programme\\Tarnivole")) << "as file: " << asFile;
    fs::remove(programme);
  }
}

TEST_F(InstallLocation, UnknownWindowsDirectoryGivesARelativeProposal) {
  unsetenv("TV_WINDOWS_DIR");
  EXPECT_EQ(proposal(), "Program Files\\Tarnivole");
}

TEST_F(InstallLocation, ParentTooDeepForTheProposalGivesARelativeOne) {
  // 240 characters of parent leave no room for "\Program Files\Tarnivole".
  const std::string deep = "/" + std::string(239, 'd') + "/WINDOWS";
  setenv("TV_WINDOWS_DIR", deep.c_str(), 1);
  EXPECT_EQ(proposal(), "Program Files\\Tarnivole");
}

TEST_F(InstallLocation, RecordedDirectoryIsProposedExactly) {
  for (const char* recorded : {"D:\\APPS\\TOOLS\\", "D:\\APPS\\TOOLS", "E:\\X"}) {
    recordInstallDir(recorded);
    EXPECT_EQ(proposal(), recorded);
  }
  // Stored as the registry stores a string: its bytes and the terminating NUL.
  EXPECT_EQ(tvtest::readFile(recordFile()), std::string("E:\\X", 5));
}

TEST_F(InstallLocation, UnusableRecordsFallBackToTheComputedProposal) {
  const std::string computed = scratch.internal("OS\\Program Files\\Tarnivole");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty value", std::string(1, '\0')},
      {"no bytes", ""},
      {"longer than 260 bytes", std::string(300, 'L') + '\0'},
      {"260 bytes without NUL", std::string(260, 'L')},
  };
  for (const auto& c : cases) {
    storeRecord(c.bytes);
    EXPECT_EQ(proposal(), computed) << c.what;
  }
}

TEST_F(InstallLocation, RecordWithoutNulIsEndedAfterItsBytes) {
  storeRecord("F:\\GAMES");
  EXPECT_EQ(proposal(), "F:\\GAMES");
}

// A target is recorded only once it exists as a directory: made with its
// parents when missing, taken as it is when a directory of that name is there
// already, refused when a file stands there.
TEST_F(InstallLocation, TargetIsCreatedWhenMissingAndRecordedOnlyWhenItIsADirectory) {
  tvtest::writeFile(scratch.path() / "FILE", "a file, not a directory");
  const struct {
    const char* target;
    bool created;
  } cases[] = {
      {"NEW\\DEEP\\Tarnivole", true},
      {"NEW\\DEEP\\Tarnivole", true},  // now existing
      {"FILE", false},
      {"FILE\\Tarnivole", false},
  };
  for (const auto& c : cases) {
    fs::remove(recordFile());
    std::string target = scratch.internal(c.target);
    EXPECT_EQ(createAndRecordInstallDir(target.data()), c.created) << c.target;
    EXPECT_EQ(fs::exists(recordFile()), c.created) << c.target;
    if (c.created) {
      EXPECT_EQ(proposal(), target) << c.target;
    }
  }
  EXPECT_TRUE(fs::is_directory(scratch.path() / "NEW" / "DEEP" / "Tarnivole"));
  EXPECT_TRUE(fs::is_regular_file(scratch.path() / "FILE"));
}

// Targets no file could be installed into as they are named are refused
// before anything is made or recorded (the setup program's result 4).
TEST_F(InstallLocation, TargetsThatCannotHoldFilesAreRefusedBeforeAnythingIsRecorded) {
  const std::string base = scratch.internal() + "\\";
  // The scratch path, its backslash and a last component that make 259
  // characters in all: no one-character name fits below it.
  const std::string full = base + std::string(259 - base.size(), 'L');
  const std::string roomForOne = base + std::string(257 - base.size(), 'L');
  const struct {
    std::string target;
    bool created;
  } cases[] = {
      {base + "CON", false},
      {base + "nul.txt", false},
      {base + "sub\\com1\\x", false},
      {base + "LPT\xB9", false},
      {base + "dots.", false},
      {base + "blank ", false},
      {full, false},
      {roomForOne, true},
      {base + "v2.21\\fine", true},
  };
  for (const auto& c : cases) {
    fs::remove(recordFile());
    std::string target = c.target;
    EXPECT_EQ(createAndRecordInstallDir(target.data()), c.created) << c.target;
    EXPECT_EQ(fs::exists(recordFile()), c.created) << c.target;
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "CON"));
  EXPECT_FALSE(fs::exists(scratch.path() / "nul.txt"));
  EXPECT_FALSE(fs::exists(scratch.path() / "sub" / "com1"));
}

// A bare drive is installed into at its root, and so recorded.
TEST_F(InstallLocation, BareDriveIsSettledAtItsRoot) {
  const struct {
    const char* given;
    const char* settled;
  } cases[] = {{"C:", "C:\\"}, {"d:", "d:\\"}, {"C:\\", "C:\\"}, {"C:X", "C:X"}, {"CD", "CD"}};
  for (const auto& c : cases) {
    char buffer[262] = {};
    std::strcpy(buffer, c.given);
    settleInstallDir(buffer);
    EXPECT_STREQ(buffer, c.settled) << c.given;
  }
}

}  // namespace
