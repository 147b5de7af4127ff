// Scratch directories of the harnesses; see scratch_directory.h.
#include "scratch_directory.h"

#include <unistd.h>

#include <cstdio>

#include "finding.h"

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory(const std::string& harness)
    : path_(fs::temp_directory_path() / ("tv-fuzz-" + harness + "-" + std::to_string(getpid()))) {
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  empty();
  std::error_code ignored;
  fs::remove(path_, ignored);
}

void ScratchDirectory::empty() const {
  for (const auto& item : fs::directory_iterator(path_)) {
    std::error_code error;
    fs::remove_all(item, error);
    if (!error) continue;
    // A directory that an entry's attributes made read-only keeps its files.
    for (const auto& inner : fs::recursive_directory_iterator(item, error)) {
      if (inner.is_directory(error) && !inner.is_symlink(error)) {
        fs::permissions(inner.path(), fs::perms::owner_all, fs::perm_options::add, error);
      }
    }
    fs::permissions(item, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(item);  // throws, and so ends the run, when it still fails
  }
}

void writeWholeFile(const fs::path& path, const void* bytes, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0) {
    fuzzFinding("cannot write " + path.string());
  }
}
