// Scratch directories under the system's temporary directory, one per test.
#include "install/scratch_dir.h"

#include <fstream>
#include <iterator>

#include "temp_path.h"

namespace tvtest {

namespace fs = std::filesystem;

// Each ScratchDir gets a fresh path, and create_directories also makes any missing parents.
ScratchDir::ScratchDir() : path_(fixtures::uniqueTempPath("tv-install")) {
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overloads keep the destructor from throwing, and any failure is ignored.
  std::error_code ignored;
  // Read-only files and directories would stop the removal on Windows.
  for (const auto& item : fs::recursive_directory_iterator(path_, ignored)) {
    // Adds owner_write back to every item, undoing setReadOnly, before the tree is removed.
    fs::permissions(item.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

// For example, "T" gives "<dir>\T", while an empty relative gives the directory itself.
std::string ScratchDir::internal(const std::string& relative) const {
  std::string text = internalPath(path_);
  if (!relative.empty()) text += "\\" + relative;
  return text;
}

// Each '/' becomes '\', so "C:/tmp/x" turns into "C:\tmp\x".
std::string internalPath(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  // Creates the parent folders first. The temporary stream is flushed and closed at the end of the
  // statement.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as binary; a file that will not open gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isWritable(const fs::path& path) {
  // Only the owner's write bit is tested.
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

void setReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

}  // namespace tvtest
