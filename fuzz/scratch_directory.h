// A directory of one harness process under the system's temporary directory,
// for the harnesses that write files: made when the harness starts, emptied
// before each input, removed when the process ends.
#pragma once

#include <filesystem>
#include <string>

class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& harness);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Removes everything below path(), also what a run made read-only.
  void empty() const;

 private:
  std::filesystem::path path_;
};

// Writes size bytes to a new file at path.
void writeWholeFile(const std::filesystem::path& path, const void* bytes, size_t size);
