// The removal run; see removal.h. The list is read twice more after its
// check: once for the files, then once per folder from the last to the
// first, so that a folder comes after every folder inside it.
#include "install/removal.h"

#include <cstdlib>
#include <cstring>

#include "archive/archive_format.h"
#include "archive/checksum.h"
#include "base/path_limits.h"
#include "install/install_record.h"
#include "install/removal_list.h"
#include "platform/platform.h"
#include "platform/stream_ops.h"
#include "product/product_data.h"

namespace {

struct RemovalRun {
  const RemovalReport* report;
  char path[2 * PathBufferSize + 1];  // the target, then a name; room for a second NUL
  size_t targetLength;
  RemovalResult result;
  size_t folderWanted;  // the folder to visit: its place among the folders
  size_t folderSeen;    // folders visited so far in this pass
};

RemovalRun& runOf(void* state) {
  return *static_cast<RemovalRun*>(state);
}

// ---- judging a file ----

// True when the file has the listed size and checksum.
bool isInstalledFile(FILE* file, void* state) {
  const ListedItem& item = *static_cast<const ListedItem*>(state);
  const bool oldSum = item.kind == ListedOldSumFile;
  uint32_t checksum = oldSum ? 0 : 0xFFFFFFFF;
  uint32_t size = 0;
  uint8_t block[2048];
  for (int32_t count; (count = readBytes(file, block, sizeof block)) > 0;) {
    checksum = updateChecksum(checksum, block, count, oldSum ? VariantOld : VariantNew);
    size += count;
    if (size > item.size) return false;
  }
  return size == item.size && (oldSum ? checksum : ~checksum) == item.checksum;
}

// ---- outcomes ----

void tell(RemovalRun& run, RemovalOutcome outcome) {
  if (outcome == ItemNotRemoved) run.result = RemovalIncomplete;
  run.report->itemDone(run.report->state, run.path, outcome);
}

void tellRemoval(RemovalRun& run, BelowRemoval removal, RemovalOutcome kept) {
  switch (removal) {
    case RemovedBelow:
      tell(run, ItemRemoved);
      return;
    case KeptBelow:
      tell(run, kept);
      return;
    case RefusedBelow:
      tell(run, ItemNotRemoved);
      return;
    case NothingBelow:
      return;
  }
}

void placeName(RemovalRun& run, const char* name) {
  strcpy(run.path + run.targetLength, name);
}

// ---- the passes ----

void removeFile(void* state, const ListedItem& item) {
  RemovalRun& run = runOf(state);
  if (item.kind == ListedFolder) return;
  placeName(run, item.name);
  ListedItem expected = item;
  tellRemoval(run,
              platformRemoveFileBelowIf(run.path, run.targetLength, isInstalledFile, &expected),
              ItemChanged);
}

void countFolder(void* state, const ListedItem& item) {
  if (item.kind == ListedFolder) runOf(state).folderSeen++;
}

void removeWantedFolder(void* state, const ListedItem& item) {
  RemovalRun& run = runOf(state);
  if (item.kind != ListedFolder || run.folderSeen++ != run.folderWanted) return;
  placeName(run, item.name);
  tellRemoval(run, platformRemoveEmptyDirectoryBelow(run.path, run.targetLength), ItemNotEmpty);
}

}  // namespace

RemovalResult removeListed(const char* text, size_t length, const char* targetDir,
                           const RemovalReport& report) {
  RemovalRun run = {};
  run.report = &report;
  run.targetLength = strlen(targetDir);
  memcpy(run.path, targetDir, run.targetLength + 1);
  run.result = RemovalComplete;
  if (!readRemovalList(text, length, targetDir, countFolder, &run)) return RemovalNoList;
  const size_t folders = run.folderSeen;
  readRemovalList(text, length, targetDir, removeFile, &run);
  for (run.folderWanted = folders; run.folderWanted-- > 0;) {
    run.folderSeen = 0;
    readRemovalList(text, length, targetDir, removeWantedFolder, &run);
  }
  return run.result;
}

RemovalResult removeInstallation(const char* targetDir, const RemovalReport& report) {
  char path[2 * PathBufferSize];
  strcpy(path, targetDir);
  strcat(path, RemovalListFileName);
  size_t length = 0;
  char* text = readListFile(path, &length);
  const RemovalResult result =
      text == nullptr ? RemovalNoList : removeListed(text, length, targetDir, report);
  free(text);
  return result;
}
