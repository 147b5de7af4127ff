// An installation recorded for its removal, then removed, on both backends:
// exactly what it installed goes, a file changed since and a file of the
// user's stay with the folders holding them, folders that were there before
// stay, nothing outside the target is touched; a damaged list removes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/certificate_table.h"
#include "install/extraction_run.h"
#include "install/packed_fixture.h"
#include "install/removal_fixture.h"

namespace {

namespace fs = std::filesystem;
using tvpack::Bytes;
using tvtest::installRecorded;
using tvtest::removeFrom;
using tvtest::stubWithCertificateAt;

TEST(Removal, RemovesWhatWasInstalledAndKeepsChangedAndAddedFiles) {
  tvtest::ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "T" / "OLD" / "MINE.TXT", "the user's");
  tvtest::writeFile(scratch.path() / "OUTSIDE.TXT", "questions");
  const tvtest::RecordedInstall install = installRecorded(scratch, stubWithCertificateAt(5000));
  ASSERT_EQ(install.result, 0);
  ASSERT_TRUE(install.recorded);
  EXPECT_EQ(install.kilobytes, 2u);  // 1024 bytes of uninstaller and 65 of files
  const std::string list = tvtest::readFile(scratch.path() / "T" / "UNINSTAL.LST");
  EXPECT_NE(list.find("\r\nD DOCS\r\nC "), std::string::npos) << list;
  EXPECT_EQ(list.find("D OLD\r\n"), std::string::npos) << "a folder that was there is not listed";

  tvtest::writeFile(scratch.path() / "T" / "TARNZIP.SET", "settings=2");  // edited
  tvtest::writeFile(scratch.path() / "T" / "DOCS" / "EN" / "NOTES.TXT", "added");
  RemovalResult result;
  const std::string told = removeFrom(scratch, &result);
  EXPECT_EQ(result, RemovalComplete);
  EXPECT_EQ(told,
            "removed QVTX.EXE\n"
            "changed TARNZIP.SET\n"
            "removed FAQ.TXT\n"
            "removed GUIDE.TXT\n"
            "removed KEPT.TXT\n"
            "removed EMPTY\n"
            "not empty EN\n"
            "not empty DOCS\n");
  EXPECT_EQ(tvtest::treeOf(scratch.path()),
            "OUTSIDE.TXT\nSETUP.EXE\nT/\nT/DOCS/\nT/DOCS/EN/\nT/DOCS/EN/NOTES.TXT\nT/OLD/\n"
            "T/OLD/MINE.TXT\nT/TARNZIP.SET\nT/UNINSTAL.EXE\nT/UNINSTAL.LST\n");
}

TEST(Removal, UninstallerIsTheImageBeforeTheArchiveWithItsSignatureEntryClearedWhenCut) {
  for (const uint32_t tableOffset : {5000u, 512u}) {
    tvtest::ScratchDir scratch;
    const Bytes stub = stubWithCertificateAt(tableOffset);
    ASSERT_TRUE(installRecorded(scratch, stub).recorded);
    const std::string copy = tvtest::readFile(scratch.path() / "T" / "UNINSTAL.EXE");
    ASSERT_EQ(copy.size(), stub.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(copy.data());
    const int32_t entry = certificateEntryPosition(stub.data(), 1024);
    ASSERT_NE(entry, 0);
    const bool cut = tableOffset >= stub.size();
    EXPECT_EQ(certificateTableOffset(bytes, 1024), cut ? 0 : static_cast<int32_t>(tableOffset));
    EXPECT_EQ(copy.substr(entry + 8), tvtest::textOf(stub).substr(entry + 8));
  }
}

TEST(Removal, MissingOrDamagedListRemovesNothing) {
  for (const bool missing : {true, false}) {
    tvtest::ScratchDir scratch;
    ASSERT_TRUE(installRecorded(scratch, stubWithCertificateAt(5000)).recorded);
    const fs::path list = scratch.path() / "T" / "UNINSTAL.LST";
    if (missing) {
      fs::remove(list);
    } else {
      std::string text = tvtest::readFile(list);
      text[text.find("FAQ")] = 'G';
      tvtest::writeFile(list, text);
    }
    const std::string before = tvtest::treeOf(scratch.path());
    RemovalResult result;
    EXPECT_EQ(removeFrom(scratch, &result), "");
    EXPECT_EQ(result, RemovalNoList);
    EXPECT_EQ(tvtest::treeOf(scratch.path()), before);
  }
}

TEST(Removal, SecondInstallationKeepsWhatTheFirstListedAndAllGoesAtRemoval) {
  tvtest::ScratchDir scratch;
  ASSERT_TRUE(installRecorded(scratch, stubWithCertificateAt(5000)).recorded);
  // The second run keeps the settings file and lists no folder of its own:
  // both come from the first run's list.
  ASSERT_TRUE(installRecorded(scratch, stubWithCertificateAt(5000)).recorded);
  RemovalResult result;
  removeFrom(scratch, &result);
  EXPECT_EQ(result, RemovalComplete);
  EXPECT_EQ(tvtest::treeOf(scratch.path()), "SETUP.EXE\nT/\nT/UNINSTAL.EXE\nT/UNINSTAL.LST\n");
}

}  // namespace
