// Links planted in a scratch directory the way an attacker would leave them
// in a folder the installation writes to. Windows programs under Wine cannot
// make or remove a link (Wine 8 reports success for CreateSymbolicLinkA and
// makes none, and its deletes remove what a link points to), so there each
// link is made and removed on the host, where the prefix's drives are
// ordinary directories.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tvtest {

// The links of one test. Declared after the scratch directory they are in,
// so they are removed, as links, before it is.
class PlantedLinks {
 public:
  PlantedLinks() = default;
  ~PlantedLinks();
  PlantedLinks(const PlantedLinks&) = delete;
  PlantedLinks& operator=(const PlantedLinks&) = delete;

  // Makes a symbolic link at link, a path whose parent exists, pointing to
  // target: a path relative to the link's directory, which need not exist.
  void plant(const std::filesystem::path& link, const std::string& target);

 private:
  std::vector<std::filesystem::path> links_;
};

// True when the test runs under Wine rather than on the system it was built for.
bool runningUnderWine();

}  // namespace tvtest
