// A fixture image written to a temporary file and opened the way the
// extraction loop opens an archive, with a reader of its own.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "pack/block_writer.h"

class ArchiveFile {
 public:
  explicit ArchiveFile(const tvpack::Bytes& image);
  ~ArchiveFile();
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  const std::string& path() const { return path_; }
  ArchiveReader* context() { return &reader_; }
  int32_t position() const;
  void seek(int32_t offset);

 private:
  std::string path_;
  ArchiveReader reader_ = {};
};
