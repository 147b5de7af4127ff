// Choosing what goes into a pack: every file under the folder, or the paths a
// list names (a listed folder stands for everything under it), less what the
// exclude patterns leave out (name_pattern.h). A folder becomes an entry of
// its own only when nothing under it is packed, so the setup program creates
// it. Names stay as read here (UTF-8); converting and checking them is the
// packer's next step. Failures are thrown as PackFailure.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "codepage/code_page.h"

namespace tvpack {

struct SourcePath {
  std::string relative;  // UTF-8, '/' between names
  std::filesystem::path path;
  bool directory;
  // The list line it came from (0 for a walk of the whole folder): entries of
  // one group are packed in byte order of their stored names, groups in order.
  size_t group;
};

struct SourceSelection {
  std::vector<std::string> excludes;     // patterns, as name_pattern.h matches them
  std::set<std::filesystem::path> skip;  // files never packed (the output), canonical
  const tvcodepage::CodePage& codePage;  // listed names are checked in it before they are looked up
};

// Every file under root, and every folder with nothing packed under it.
std::vector<SourcePath> walkFolder(const std::filesystem::path& root,
                                   const SourceSelection& selection);

// The paths the list names, one a line relative to root ('/' or '\', "./" in
// front allowed), in its order.
std::vector<SourcePath> readFileList(const std::filesystem::path& root, const std::string& listPath,
                                     const SourceSelection& selection);

}  // namespace tvpack
