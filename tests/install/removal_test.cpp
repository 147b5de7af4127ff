// An installation recorded for its removal, then removed, natively: exactly
// what it installed goes, a file changed since and a file of the user's stay
// with the folders holding them, folders that were there before stay, nothing
// outside the target is touched, and links or a second name of a file are
// never removed through.
#include "install/removal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "archive/certificate_table.h"
#include "install/extraction_run.h"
#include "install/install_policy.h"
#include "install/install_record.h"
#include "install/packed_fixture.h"
#include "install/scratch_dir.h"
#include "pack/archive_builder.h"

namespace {

namespace fs = std::filesystem;
using tvpack::ArchiveEntry;
using tvpack::Bytes;

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A stub stand-in: PE headers whose certificate entry names a table at
// tableOffset, padded to 1024 bytes.
Bytes stubWithCertificateAt(uint32_t tableOffset) {
  Bytes stub(1024, 0xCC);
  stub[0] = 'M';
  stub[1] = 'Z';
  const uint32_t pe = 0x80;
  stub[0x3C] = pe;
  stub[0x3D] = stub[0x3E] = stub[0x3F] = 0;
  memcpy(&stub[pe], "PE\0\0", 4);
  stub[pe + 20] = 0xE0;  // size of the optional header: 224
  stub[pe + 21] = 0;
  const uint32_t optional = pe + 24;
  stub[optional] = 0x0B;  // PE32
  stub[optional + 1] = 0x01;
  stub[optional + 92] = 16;  // data directories
  stub[optional + 93] = stub[optional + 94] = stub[optional + 95] = 0;
  const uint32_t entry = optional + 96 + 4 * 8;
  for (int i = 0; i < 4; ++i) {
    stub[entry + i] = static_cast<uint8_t>(tableOffset >> 8 * i);
    stub[entry + 4 + i] = i == 0 ? 0x40 : 0;  // a 64-byte table
  }
  return stub;
}

const std::vector<ArchiveEntry> Payload = {
    {"QVTX.EXE", bytesOf("the program")},
    {"TARNZIP.SET", bytesOf("settings=1")},
    {"DOCS\\FAQ.TXT", bytesOf("questions")},
    {"DOCS\\EN\\GUIDE.TXT", bytesOf("a guide")},
    {"EMPTY", {}, 0, 0x10, true},
    {"OLD\\KEPT.TXT", bytesOf("in a folder that was there")},
};

struct RecordedInstall {
  int result;
  bool recorded;
  uint32_t kilobytes;
};

// Installs Payload behind stub into scratch/T with its record, as the setup
// program does.
RecordedInstall installRecorded(const tvtest::ScratchDir& scratch, const Bytes& stub) {
  Bytes image = stub;
  const Bytes archive = tvpack::buildArchive(Payload);
  image.insert(image.end(), archive.begin(), archive.end());
  const fs::path setup = scratch.path() / "SETUP.EXE";
  tvtest::writeFile(setup, tvtest::textOf(image));
  fs::create_directories(scratch.path() / "T");
  const std::string target = scratch.internal("T") + "\\";
  InstallRecord record;
  const InstallReport report = startInstallRecord(&record, target.c_str(), {.state = nullptr});
  RecordedInstall done;
  done.result = installArchive(tvtest::internalPath(setup).c_str(), target.c_str(), report);
  done.kilobytes = installedKilobytes(record, static_cast<int32_t>(stub.size()));
  done.recorded =
      writeInstallRecord(&record, fopen(setup.c_str(), "rb"), static_cast<int32_t>(stub.size()));
  return done;
}

std::string removeFrom(const tvtest::ScratchDir& scratch, RemovalResult* result) {
  std::string told;
  const RemovalReport report = {
      &told, [](void* state, const char* path, RemovalOutcome outcome) {
        const char* words[] = {"removed", "changed", "not empty", "not removed"};
        const char* name = strrchr(path, '\\');
        *static_cast<std::string*>(state) += std::string(words[outcome]) + " " + (name + 1) + "\n";
      }};
  *result = removeInstallation((scratch.internal("T") + "\\").c_str(), report);
  return told;
}

TEST(Removal, RemovesWhatWasInstalledAndKeepsChangedAndAddedFiles) {
  tvtest::ScratchDir scratch;
  tvtest::writeFile(scratch.path() / "T" / "OLD" / "MINE.TXT", "the user's");
  tvtest::writeFile(scratch.path() / "OUTSIDE.TXT", "questions");
  const RecordedInstall install = installRecorded(scratch, stubWithCertificateAt(5000));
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

TEST(Removal, NeverRemovesThroughALinkOrASecondName) {
  tvtest::ScratchDir scratch;
  ASSERT_TRUE(installRecorded(scratch, stubWithCertificateAt(5000)).recorded);
  const fs::path target = scratch.path() / "T";
  // The same bytes outside, reached through a link at a name, through a
  // linked folder on the way, and through a second name of the file.
  tvtest::writeFile(scratch.path() / "OUT" / "QVTX.EXE", "the program");
  tvtest::writeFile(scratch.path() / "OUT" / "EN" / "GUIDE.TXT", "a guide");
  fs::remove(target / "QVTX.EXE");
  fs::create_symlink("../OUT/QVTX.EXE", target / "QVTX.EXE");
  fs::remove_all(target / "DOCS" / "EN");
  fs::create_directory_symlink("../../OUT/EN", target / "DOCS" / "EN");
  fs::create_hard_link(target / "DOCS" / "FAQ.TXT", scratch.path() / "FAQ.LNK");

  RemovalResult result;
  const std::string told = removeFrom(scratch, &result);
  EXPECT_EQ(result, RemovalIncomplete);
  EXPECT_NE(told.find("not removed QVTX.EXE\n"), std::string::npos) << told;
  EXPECT_NE(told.find("not removed FAQ.TXT\n"), std::string::npos) << told;
  EXPECT_NE(told.find("not removed GUIDE.TXT\n"), std::string::npos) << told;
  EXPECT_NE(told.find("not removed EN\n"), std::string::npos) << told;
  EXPECT_EQ(tvtest::readFile(scratch.path() / "OUT" / "QVTX.EXE"), "the program");
  EXPECT_EQ(tvtest::readFile(scratch.path() / "OUT" / "EN" / "GUIDE.TXT"), "a guide");
  EXPECT_EQ(tvtest::readFile(scratch.path() / "FAQ.LNK"), "questions");
  EXPECT_TRUE(fs::is_symlink(target / "QVTX.EXE"));
}

}  // namespace

namespace {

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
