// Links and second names planted in a recorded installation, natively: the
// removal never reads or removes through them, and what they lead to keeps
// its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "install/removal_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(Removal, NeverRemovesThroughALinkOrASecondName) {
  tvtest::ScratchDir scratch;
  ASSERT_TRUE(tvtest::installRecorded(scratch, tvtest::stubWithCertificateAt(5000)).recorded);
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
  const std::string told = tvtest::removeFrom(scratch, &result);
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
