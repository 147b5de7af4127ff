// Opening an archive for the commands; see opened_archive.h.
#include "opened_archive.h"

#include "archive/entry_cursor.h"
#include "failure_text.h"

// Closes without testing opened_, whether open succeeded, failed or was never called.
OpenedArchive::~OpenedArchive() {
  closeArchiveFile(&reader_);
}

bool OpenedArchive::open(const char* path, std::string& error) {
  // The result is kept so that isOpen and openFailure can still answer after open returns.
  opened_ = openArchiveFile(&reader_, path);
  switch (opened_) {
    case ArchiveNotOpened:
      error = runFailureLine(RunNotOpened, path, "");
      return false;
    case ArchiveNotFound:
      error = runFailureLine(RunNoArchive, path, "");
      return false;
    case ArchiveOpened:
      break;
  }
  return true;
}

// Puts the same reader back before the first entry, so a second walk (a total first, then the run)
// needs no reopening.
ArchiveReader& OpenedArchive::rewound() {
  rewindEntries(&reader_);
  return reader_;
}
