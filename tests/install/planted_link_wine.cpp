// Planted links for the Windows build under Wine. Wine 8 starts a host
// program named by a host path, in the host directory of the current
// directory it is given, but hands back no handle to wait on: the shell line
// leaves its exit status in a marker file when it is done, and the test
// waits for that.
#include <gtest/gtest.h>
#include <windows.h>

#include "install/planted_link.h"
#include "install/scratch_dir.h"

namespace tvtest {

namespace {

namespace fs = std::filesystem;

constexpr DWORD PollMilliseconds = 10;
constexpr int PollsBeforeGivingUp = 3000;  // 30 s on a busy machine

// Runs a host shell line in directory and waits until it has finished; true
// when it succeeded. The names the tests use hold no quote.
bool runOnHost(const fs::path& directory, const std::string& line) {
  const std::string marker = "host-line-status";
  std::string command = "/bin/sh -c \"" + line + " ; echo $? > '" + marker + "'\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.string().c_str(), &startup, &process)) {
    return false;
  }
  // Wine hands back no usable handles for a host program; closing them is harmless.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const fs::path markerPath = directory / marker;
  // The status is written after the file appears: wait for its line to end.
  std::string status;
  for (int poll = 0; status.empty() || status.back() != '\n'; ++poll) {
    if (poll == PollsBeforeGivingUp) return false;
    Sleep(PollMilliseconds);
    status = readFile(markerPath);
  }
  DeleteFileA(markerPath.string().c_str());
  return status == "0\n";
}

}  // namespace

PlantedLinks::~PlantedLinks() {
  for (const auto& link : links_) {
    runOnHost(link.parent_path(), "rm -f -- '" + link.filename().string() + "'");
  }
}

void PlantedLinks::plant(const fs::path& link, const std::string& target) {
  ASSERT_TRUE(
      runOnHost(link.parent_path(), "ln -s -- '" + target + "' '" + link.filename().string() + "'"))
      << "no link made at " << link;
  links_.push_back(link);
}

bool runningUnderWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace tvtest
