// Collecting the paths to pack; see pack_sources.h.
#include "pack/pack_sources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "pack/name_pattern.h"
#include "pack/pack_failure.h"
#include "pack/stored_name.h"

namespace fs = std::filesystem;

namespace tvpack {
namespace {

std::string utf8Of(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

fs::path pathOfUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string reasonOf(std::error_code error) {
  if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
  return error.message();
}

// Adds what lies under folder (root itself or a folder below it) to sources: every
// file and every folder with nothing packed under it.
void addFolder(const fs::path& root, const fs::path& folder, const SourceSelection& selection,
               size_t group, std::vector<SourcePath>& sources) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  if (error) throw PackFailure{"cannot read directory " + folder.string() + ": " + error.message()};
  const size_t first = sources.size();
  std::vector<SourcePath> folders;
  for (; it != end; it.increment(error)) {
    if (error) throw PackFailure{"cannot read directory: " + error.message()};
    const fs::path& path = it->path();
    const std::string relative = utf8Of(path.lexically_relative(root));
    if (pathExcluded(selection.excludes, relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink() && it->is_directory()) {
      throw PackFailure{"symbolic link to a directory (not followed): " + path.string()};
    }
    if (it->is_directory()) {
      folders.push_back({relative, path, true, group});
    } else if (it->is_regular_file()) {
      if (selection.skip.count(fs::weakly_canonical(path)) == 0) {
        sources.push_back({relative, path, false, group});
      }
    } else {
      throw PackFailure{"not a regular file: " + path.string()};
    }
  }
  // The step that fails may also be the one that ends the walk.
  if (error) {
    throw PackFailure{"cannot read a directory under " + folder.string() + ": " + error.message()};
  }
  // A folder holds something packed when a file or another folder lies under
  // it (that folder is then packed, or something under it is).
  std::set<std::string> filled;
  auto fill = [&filled](const std::string& relative) {
    for (size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
      filled.insert(relative.substr(0, slash));
    }
  };
  for (size_t i = first; i < sources.size(); ++i) fill(sources[i].relative);
  for (const SourcePath& folder : folders) fill(folder.relative);
  for (const SourcePath& folder : folders) {
    if (filled.count(folder.relative) == 0) sources.push_back(folder);
  }
}

// A list line as a relative path: '\' as '/', "./" in front and a trailing
// '/' dropped.
std::string listedPath(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::replace(line.begin(), line.end(), '\\', '/');
  while (line.compare(0, 2, "./") == 0) line.erase(0, 2);
  while (line.size() > 1 && line.back() == '/') line.pop_back();
  return line == "." ? std::string() : line;
}

}  // namespace

std::vector<SourcePath> walkFolder(const fs::path& root, const SourceSelection& selection) {
  std::vector<SourcePath> sources;
  addFolder(root, root, selection, 0, sources);
  return sources;
}

std::vector<SourcePath> readFileList(const fs::path& root, const std::string& listPath,
                                     const SourceSelection& selection) {
  std::ifstream list(listPath, std::ios::binary);
  if (!list)
    throw PackFailure{"cannot read the file list " + listPath + ": " + std::strerror(errno)};
  std::vector<SourcePath> sources;
  std::string line;
  for (size_t group = 1; std::getline(list, line); ++group) {
    const std::string relative = listedPath(line);
    if (relative.empty() || pathExcluded(selection.excludes, relative)) continue;
    std::string unheld;  // told later, with every other name the code page cannot hold
    checkedStoredName(relative, selection.codePage, &unheld);  // refused before it is looked up
    const fs::path path = root / pathOfUtf8(relative);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
      throw PackFailure{"cannot read " + path.string() + ": " + reasonOf(error)};
    }
    if (fs::is_directory(status)) {
      const size_t before = sources.size();
      addFolder(root, path, selection, group, sources);
      if (sources.size() == before) sources.push_back({relative, path, true, group});
    } else if (fs::is_regular_file(status)) {
      sources.push_back({relative, path, false, group});
    } else {
      throw PackFailure{"not a regular file: " + path.string()};
    }
  }
  if (list.bad()) throw PackFailure{"cannot read the file list " + listPath};
  return sources;
}

}  // namespace tvpack
