// Temporary archive files for the tests; see archive_file.h.
#include "archive/archive_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/stream_ops.h"
#include "temp_path.h"

// The image is written and the file closed before it is reopened for reading, so every byte is on
// disk when the reader sees it; an empty image leaves an empty file.
ArchiveFile::ArchiveFile(const tvpack::Bytes& image)
    : path_(fixtures::uniqueTempPath("tv-archive").string()) {
  FILE* out = std::fopen(path_.c_str(), "wb");
  EXPECT_NE(out, nullptr) << path_;
  if (out != nullptr) {
    if (!image.empty()) {
      EXPECT_EQ(std::fwrite(image.data(), 1, image.size(), out), image.size());
    }
    std::fclose(out);
  }
  reader_.archiveStream = openShared(path_.c_str(), "rb", ShareDenyWrite);
  EXPECT_NE(reader_.archiveStream, nullptr) << path_;
}

// The stream is closed before the file is removed, since removing a file still open can fail on
// some platforms.
ArchiveFile::~ArchiveFile() {
  closeStream(reader_.archiveStream);
  std::remove(path_.c_str());
}

int32_t ArchiveFile::position() const {
  return streamPosition(reader_.archiveStream);
}

void ArchiveFile::seek(int32_t offset) {
  seekStream(reader_.archiveStream, offset, SeekFromStart);
}
