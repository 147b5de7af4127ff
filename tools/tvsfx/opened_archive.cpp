// Opening an archive for the commands; see opened_archive.h.
#include "opened_archive.h"

#include <cstdlib>

#include "archive/archive_search.h"
#include "archive/entry_walk.h"
#include "archive/stream_ops.h"
#include "failure_text.h"

OpenedArchive::OpenedArchive() : context_(allocArchiveContext()) {
  if (context_ == nullptr) std::abort();
}

OpenedArchive::~OpenedArchive() {
  closeStream(context_->archiveStream);
  freeAndClear(context_);
}

bool OpenedArchive::open(const char* path, std::string& error) {
  context_->archiveStream = openShared(path, "rb", ShareDenyWrite);
  if (context_->archiveStream == nullptr) {
    error = runFailureText(RunNotOpened, path, "");
    return false;
  }
  kind_ = openArchive(context_);
  if (kind_ == KindNotFound) {
    error = runFailureText(RunNoArchive, path, "");
    return false;
  }
  markerOffset_ = ::markerOffset(context_);
  skipArchiveHeaderRest(context_);
  return true;
}
