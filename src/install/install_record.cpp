// Recording an installation for its removal; see install_record.h.
#include "install/install_record.h"

#include <cstdlib>
#include <cstring>

#include "archive/certificate_table.h"
#include "archive/entry_cursor.h"
#include "platform/platform.h"
#include "platform/stream_ops.h"
#include "product/product_data.h"

namespace {

InstallRecord& recordOf(void* state) {
  return *static_cast<InstallRecord*>(state);
}

// Puts name (length bytes of it) after the target in record.path.
const char* placeName(InstallRecord& record, const char* name, size_t length) {
  memcpy(record.path + record.targetLength, name, length);
  record.path[record.targetLength + length] = '\0';
  return record.path + record.targetLength;
}

// Lists the folder name[0, length) unless it is listed or stands already.
void listIfMissing(InstallRecord& record, const char* name, size_t length) {
  const char* folder = placeName(record, name, length);
  if (!listsFolder(record.list, folder) && !platformNameTaken(record.path, record.targetLength)) {
    listFolder(&record.list, folder);
  }
}

// Before an entry is placed: each folder on its way (and a directory entry's
// own) that does not stand yet will be made by this run.
void recordPlacing(void* state, const char* storedName, bool directory) {
  InstallRecord& record = recordOf(state);
  const char* lastSeparator = strrchr(storedName, '\\');
  const size_t parentLength = lastSeparator == nullptr ? 0 : lastSeparator - storedName;
  if (parentLength > 0 && (strncmp(record.knownParent, storedName, parentLength) != 0 ||
                           record.knownParent[parentLength] != '\0')) {
    for (size_t end = 1; end <= parentLength; ++end) {
      if (storedName[end] == '\\') listIfMissing(record, storedName, end);
    }
    memcpy(record.knownParent, storedName, parentLength);
    record.knownParent[parentLength] = '\0';
  }
  if (directory) listIfMissing(record, storedName, strlen(storedName));
  if (record.told.entryPlacing != nullptr) {
    record.told.entryPlacing(record.told.state, storedName, directory);
  }
}

void recordStarting(void* state, const char* storedName) {
  const InstallReport& told = recordOf(state).told;
  if (told.entryStarting != nullptr) told.entryStarting(told.state, storedName);
}

void recordDone(void* state, const EntryNews& news) {
  InstallRecord& record = recordOf(state);
  if (news.outcome == EntryGood) {
    listFile(&record.list, news.storedName, news.size, news.checksum, news.oldSum);
  }
  if (record.told.entryDone != nullptr) record.told.entryDone(record.told.state, news);
}

void recordRunFailed(void* state, RunFailure failure) {
  const InstallReport& told = recordOf(state).told;
  if (told.runFailed != nullptr) told.runFailed(told.state, failure);
}

// Keeps the folders an earlier installation's list names.
void keepListedFolder(void* state, const ListedItem& item) {
  if (item.kind == ListedFolder) listFolder(&recordOf(state).list, item.name);
}

// Keeps an earlier installation's file that this run has not listed.
void keepListedFile(void* state, const ListedItem& item) {
  RemovalList& list = recordOf(state).list;
  if (item.kind != ListedFolder && !listsName(list, item.name)) {
    listFile(&list, item.name, item.size, item.checksum, item.kind == ListedOldSumFile);
  }
}

void dropEarlier(InstallRecord& record) {
  free(record.earlier);
  record.earlier = nullptr;
}

// A new file at name below the target; null when it cannot be made.
FILE* createInTarget(InstallRecord& record, const char* name) {
  placeName(record, name, strlen(name));
  return platformCreateFileAnew(record.path, record.targetLength);
}

// Copies the uninstaller's bytes from image to output; the certificate
// entry, when it names a table beyond them, is cleared in the copy.
bool copyUninstaller(FILE* image, FILE* output, int32_t size) {
  uint8_t block[2048];  // holds the PE headers whole
  for (int32_t done = 0; done < size;) {
    const int32_t count = size - done < 2048 ? size - done : 2048;
    if (readBytes(image, block, count) != count) return false;
    if (done == 0) {
      const int32_t entry = certificateEntryPosition(block, count);
      if (entry != 0 && certificateTableOffset(block, count) >= size) {
        memset(block + entry, 0, 8);
      }
    }
    if (writeBytes(output, block, count) != count) return false;
    done += count;
  }
  return true;
}

// Closes output; true when everything was written and flushed.
bool closedWhole(FILE* output, bool written) {
  written = fflush(output) == 0 && written;
  closeStream(output);
  return written;
}

}  // namespace

InstallReport startInstallRecord(InstallRecord* record, const char* targetDir,
                                 const InstallReport& told) {
  record->told = told;
  record->knownParent[0] = '\0';
  record->targetLength = strlen(targetDir);
  memcpy(record->path, targetDir, record->targetLength + 1);
  startRemovalList(&record->list, targetDir);
  placeName(*record, RemovalListFileName, sizeof RemovalListFileName - 1);
  record->earlier = readListFile(record->path, &record->earlierLength);
  if (record->earlier != nullptr && !readRemovalList(record->earlier, record->earlierLength,
                                                     targetDir, keepListedFolder, record)) {
    dropEarlier(*record);
  }
  return {.state = record,
          .entryPlacing = recordPlacing,
          .entryStarting = recordStarting,
          .entryDone = recordDone,
          .runFailed = recordRunFailed};
}

bool writeInstallRecord(InstallRecord* record, FILE* image, int32_t uninstallerSize) {
  if (record->earlier != nullptr) {
    placeName(*record, "", 0);  // the target again, as the list names it
    readRemovalList(record->earlier, record->earlierLength, record->path, keepListedFile, record);
  }
  bool written = finishRemovalList(&record->list) && image != nullptr;
  FILE* output = written ? createInTarget(*record, UninstallerFileName) : nullptr;
  written =
      output != nullptr && closedWhole(output, copyUninstaller(image, output, uninstallerSize));
  closeStream(image);
  output = written ? createInTarget(*record, RemovalListFileName) : nullptr;
  written = output != nullptr &&
            closedWhole(output, writeBytes(output, record->list.text,
                                           static_cast<int32_t>(record->list.length)) ==
                                    static_cast<int32_t>(record->list.length));
  dropInstallRecord(record);
  return written;
}

void dropInstallRecord(InstallRecord* record) {
  freeRemovalList(&record->list);
  dropEarlier(*record);
}

uint32_t installedKilobytes(const InstallRecord& record, int32_t uninstallerSize) {
  return static_cast<uint32_t>((record.list.listedBytes + uninstallerSize + 1023) / 1024);
}

int32_t archiveStartIn(FILE* stream) {
  ArchiveReader reader;
  if (openArchiveStream(&reader, stream) != ArchiveOpened) return -1;
  closeArchiveFile(&reader);
  return reader.markerPosition;
}

char* readListFile(const char* path, size_t* length) {
  FILE* file = openShared(path, "rb", ShareDenyWrite);
  if (file == nullptr) return nullptr;
  char* text = static_cast<char*>(malloc(MaxListSize));
  const int32_t count = text == nullptr ? -1 : readBytes(file, text, MaxListSize);
  closeStream(file);
  if (count < 0 || static_cast<size_t>(count) == MaxListSize) {
    free(text);
    return nullptr;
  }
  *length = static_cast<size_t>(count);
  return text;
}
