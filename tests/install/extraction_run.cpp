// Test runs of the extraction over archive images built in memory.
#include "install/extraction_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "install/extraction.h"
#include "install/install_policy.h"

namespace tvtest {

namespace fs = std::filesystem;

namespace {

struct LogState {
  std::string targetDir;  // with its backslash
  std::string lines;
};

void logFile(void* state, EntryOutcome outcome, const char* outputName) {
  static const char* const names[] = {"good",    "damaged",     "kept",
                                      "refused", "not-created", "skipped"};
  auto* log = static_cast<LogState*>(state);
  std::string name = outputName;
  if (name.rfind(log->targetDir, 0) == 0) name.erase(0, log->targetDir.size());
  log->lines += std::string(names[outcome]) + " " + name + "\n";
}

void logRunFailure(void* state, RunFailure failure) {
  static const char* const names[] = {"no-memory",
                                      "not-opened",
                                      "no-archive",
                                      "no-window",
                                      "continued-from-previous",
                                      "continues-in-next-volume"};
  static_cast<LogState*>(state)->lines += std::string("run ") + names[failure] + "\n";
}

}  // namespace

ExtractionRun extractImage(const ScratchDir& scratch, const tvpack::Bytes& image,
                           const std::string& target, Shown shown) {
  const fs::path archive = scratch.path() / "ARCHIVE.EXE";
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  if (target.empty()) fs::create_directories(scratch.path() / "T");

  // Room for 260 characters, the backslash the run may append, and the NUL.
  char targetBuffer[262] = {};
  strncpy(targetBuffer, target.empty() ? scratch.internal("T").c_str() : target.c_str(), 260);
  ExtractionRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const std::string archivePath = internalPath(archive);
  if (shown == Shown::InLog) {
    LogState state = {std::string(targetBuffer) + "\\", ""};
    const InstallLog log = {&state, logFile, logRunFailure};
    run.result = extractArchiveLogged(log, archivePath.c_str(), targetBuffer);
    run.log = state.lines;
  } else {
    run.result = extractArchive(nullptr, nullptr, archivePath.c_str(), targetBuffer);
  }
  fflush(stdout);
  run.progress = ::testing::internal::GetCapturedStdout();
  run.messages = ::testing::internal::GetCapturedStderr();
  run.targetAfter = targetBuffer;
  return run;
}

tvpack::Bytes archiveStart(uint16_t archiveFlags) {
  tvpack::Bytes image;
  tvpack::appendMarker(image);
  tvpack::ArchiveHeaderFields header;
  header.blockFlags = archiveFlags;
  tvpack::appendArchiveHeader(image, header);
  return image;
}

tvpack::EntryHeaderFields emptyEntry(const std::string& name, uint32_t attributes) {
  tvpack::EntryHeaderFields entry;
  entry.name = name;
  entry.attributes = attributes;
  entry.dataChecksum = tvpack::crc32Of(nullptr, 0);
  entry.dosDateTime = tvpack::dosDateTimeOf(2001, 7, 14, 12, 30, 44);
  return entry;
}

std::string treeOf(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(item.path(), root).generic_string();
    if (item.is_directory()) name += "/";
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string tree;
  for (const std::string& name : names) tree += name + "\n";
  return tree;
}

}  // namespace tvtest
