// libFuzzer target for the installation: the input is a file that may carry
// an archive. It is installed into a scratch directory by the setup
// program's own run (the extraction loop with the install policy: real
// directories and files, times and attributes), after the entries' declared
// sizes were cut to one byte above the output bound (decode_budget.h). Beyond what the sanitizers
// see: the run ends with one of the installation's result codes, and nothing appears beside the
// target directory, where a stored name that climbed out of the target would land.
#include <cstdint>
#include <cstring>
#include <string>

#include "declared_sizes.h"
#include "decode_budget.h"
#include "finding.h"
#include "install/install_policy.h"
#include "result_codes.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ArchiveName = "ARCHIVE.EXE";
constexpr const char* TargetName = "target";

int install(const std::string& archive, const fs::path& target) {
  fs::create_directory(target);
  char targetDir[PathBufferSize + 1] = {};
  const std::string text = target.string();
  if (text.size() >= PathBufferSize) fuzzFinding("scratch path too long: " + text);
  std::memcpy(targetDir, text.c_str(), text.size());
  return installArchive(archive.c_str(), targetDir, InstallReport{});
}

void checkNothingBesideTarget(const fs::path& scratch) {
  for (const auto& item : fs::directory_iterator(scratch)) {
    const std::string name = item.path().filename().string();
    if (name != ArchiveName && name != TargetName) {
      fuzzFinding("the installation wrote " + item.path().string() + ", outside its target");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchDirectory scratch("extract");
  scratch.empty();
  const std::string archive = (scratch.path() / ArchiveName).string();
  writeWholeFile(archive, data, size);
  if (!capDeclaredSizes(archive.c_str(), declaredBudget(size))) return -1;

  const int result = install(archive, scratch.path() / TargetName);
  checkNothingBesideTarget(scratch.path());
  checkResultCode(result);
  return 0;
}
