// A file opened and its archive found, once per command, the way the setup
// program finds it; the reader is then walked as often as a command needs
// (a total first, then the run), without opening or searching again.
#pragma once

#include <string>

#include "archive/entry_cursor.h"
#include "install/entry_policy.h"

class OpenedArchive {
 public:
  OpenedArchive() = default;
  ~OpenedArchive();
  OpenedArchive(const OpenedArchive&) = delete;
  OpenedArchive& operator=(const OpenedArchive&) = delete;

  // Opens path and finds its archive; on success the reader stands on the
  // first block after the archive header. On failure error holds one line.
  bool open(const char* path, std::string& error);

  // The reader, before the archive's first entry again.
  ArchiveReader& rewound();

  ArchiveReader& reader() { return reader_; }

  bool isOpen() const { return opened_ == ArchiveOpened; }
  // Why open failed, as the extraction run would tell it.
  RunFailure openFailure() const {
    return opened_ == ArchiveNotOpened ? RunNotOpened : RunNoArchive;
  }

 private:
  ArchiveReader reader_ = {};
  OpenResult opened_ = ArchiveNotFound;
};
