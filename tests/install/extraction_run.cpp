// Test runs of the extraction over archive images built in memory.
#include "install/extraction_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "install/install_policy.h"

namespace tvtest {

namespace fs = std::filesystem;

namespace {

// ---- as the dialog shows it ----

struct Screen {
  // Screen holds pointers to the caller's strings. showName and showBox reach it through the
  // report's state pointer, so those strings must outlive the installArchive call.
  std::string* progress;
  std::string* messages;
};

// Each entry the run starts on adds one line, so progress lists the names in the order the entries
// were reached.
void showName(void* state, const char* storedName) {
  *static_cast<Screen*>(state)->progress += std::string(storedName) + "\n";
}

// The dialog's boxes: a file that cannot be created is captioned with its
// path in the target, a damaged one with its stored name.
void showBox(void* state, const EntryNews& news) {
  // Only three outcomes open a box. A file that was not created is captioned with its output path,
  // and a damaged or data-outside entry with its stored name. Any other outcome leaves caption
  // null and adds nothing. For example, a damaged "DOC\SECOND.TXT" adds "DOC\SECOND.TXT: Cannot
  // install file."
  const char* caption = news.outcome == EntryNotCreated ? news.outputName
                        : news.outcome == EntryDamaged || news.outcome == EntryDataOutside
                            ? news.storedName
                            : nullptr;
  if (caption != nullptr) {
    *static_cast<Screen*>(state)->messages += std::string(caption) + ": Cannot install file.\n";
  }
}

// ---- as the log writes it ----

struct LogState {
  std::string targetDir;  // with its backslash
  std::string lines;
};

void logFile(void* state, const EntryNews& news) {
  // The outcome value itself is the index, so this list's order has to follow the outcome values
  // one for one.
  static const char* const names[] = {"good",        "damaged", "kept",           "refused",
                                      "not-created", "skipped", "made-directory", "data-outside"};
  // Skipped entries leave no line in the log.
  if (news.outcome == EntrySkipped) return;
  auto* log = static_cast<LogState*>(state);
  std::string name = news.outputName;
  // rfind at position 0 only matches a prefix. A file at "<target>\DOC\SECOND.TXT" is logged as
  // "DOC\SECOND.TXT", and a name not under the target is logged whole.
  if (name.rfind(log->targetDir, 0) == 0) name.erase(0, log->targetDir.size());
  log->lines += std::string(names[news.outcome]) + " " + name + "\n";
}

void logRunFailure(void* state, RunFailure failure) {
  // The failure value is the index here too, so each failure becomes "run NAME", for example "run
  // no-archive".
  static const char* const names[] = {"not-opened", "no-archive", "no-memory",
                                      "continued-from-previous", "continues-in-next-volume"};
  static_cast<LogState*>(state)->lines += std::string("run ") + names[failure] + "\n";
}

}  // namespace

int installShowing(const std::string& archivePath, const char* target, std::string* progress,
                   std::string* messages) {
  // screen is local, but the report is only used during installArchive, so it lives long enough.
  Screen screen = {progress, messages};
  const InstallReport report = {.state = &screen, .entryStarting = showName, .entryDone = showBox};
  return installArchive(archivePath.c_str(), target, report);
}

ExtractionRun extractImage(const ScratchDir& scratch, const tvpack::Bytes& image,
                           const std::string& target, Shown shown) {
  const fs::path archive = scratch.path() / "ARCHIVE.EXE";
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
  // Scratch T is made only when no target is given; a given target is used exactly as it stands.
  if (target.empty()) fs::create_directories(scratch.path() / "T");

  // The buffer is zeroed, and at most 260 characters are copied, so it always ends in a NUL even
  // when the target is longer.
  char targetBuffer[262] = {};
  strncpy(targetBuffer, target.empty() ? scratch.internal("T").c_str() : target.c_str(), 260);
  ExtractionRun run;
  // The installation itself prints nothing: everything goes to its report.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const std::string archivePath = internalPath(archive);
  if (shown == Shown::InLog) {
    // The prefix is the target with its backslash, which is exactly what logFile strips from each
    // output name.
    LogState state = {std::string(targetBuffer) + "\\", ""};
    // Only the done and failure hooks are set, so a logged run records nothing when an entry
    // starts.
    const InstallReport log = {.state = &state, .entryDone = logFile, .runFailed = logRunFailure};
    run.result = installArchive(archivePath.c_str(), targetBuffer, log);
    run.log = state.lines;
  } else {
    run.result = installShowing(archivePath, targetBuffer, &run.progress, &run.messages);
  }
  // Flushing pushes anything still buffered into the capture before it is read, so no printed text
  // is missed.
  fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr(), "")
      << "printed by the installation itself";
  // Keeps what the installation left in the target buffer.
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
  // The entry holds no bytes, so its checksum is the CRC of zero bytes.
  entry.dataChecksum = tvpack::crc32Of(nullptr, 0);
  // A fixed time lets tests read the time back and compare it.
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
  // Directory iteration order is unspecified, so the names are sorted to make the tree comparable;
  // directories end in "/".
  std::sort(names.begin(), names.end());
  std::string tree;
  for (const std::string& name : names) tree += name + "\n";
  return tree;
}

}  // namespace tvtest
