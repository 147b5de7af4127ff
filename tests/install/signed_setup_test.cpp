// A signed setup installs what its archive holds and nothing that someone put
// into its certificate table, which the signature does not cover.
#include <gtest/gtest.h>

#include "archive/program_image.h"
#include "install/extraction_run.h"
#include "install/scratch_dir.h"

namespace {

using tvpack::Bytes;

TEST(SignedSetup, EntryPlantedInTheCertificateTableIsNotInstalled) {
  Bytes archive = tvtest::archiveStart();
  tvpack::appendEntryHeader(archive, tvtest::emptyEntry("README.TXT"));
  tvpack::appendEntryHeader(archive, tvtest::emptyEntry("QVTX.EXE"));
  Bytes table;
  tvpack::appendEntryHeader(table, tvtest::emptyEntry("PLANTED.TXT"));

  fixtures::ProgramHeaders unsignedHeaders;
  unsignedHeaders.imageSize = fixtures::signedArchiveOffset(archive);
  Bytes unsignedImage = fixtures::programHeaders(unsignedHeaders);
  tvpack::appendBytes(unsignedImage, archive);
  tvpack::appendBytes(unsignedImage, table);

  const struct {
    const char* what;
    Bytes image;
    const char* installed;
  } cases[] = {
      {"signed", fixtures::signedProgram(archive, table), "QVTX.EXE\nREADME.TXT\n"},
      // The same bytes without a signature: the block after the archive is an entry.
      {"unsigned", unsignedImage, "PLANTED.TXT\nQVTX.EXE\nREADME.TXT\n"},
  };
  for (const auto& c : cases) {
    tvtest::ScratchDir scratch;
    const auto run = tvtest::extractImage(scratch, c.image);
    EXPECT_EQ(run.result, 0) << c.what;
    EXPECT_EQ(tvtest::treeOf(scratch.path() / "T"), c.installed) << c.what;
    EXPECT_EQ(run.messages, "") << c.what;
  }
}

}  // namespace
