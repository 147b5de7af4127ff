// Setting up the record of a run. Every reader of an archive (the installation,
// the payload tool, the tests and the fuzzers) starts from this one function,
// so a field that needs a value before the first read is set in one place.
#include "archive/archive_context.h"

#include "archive/checksum.h"
#include "archive/stream_ops.h"

ArchiveContext* allocArchiveContext() {
  auto* context = static_cast<ArchiveContext*>(allocZeroed(sizeof(ArchiveContext)));
  if (context == nullptr) return nullptr;
  for (int i = 0; i < AudioTableCount; ++i) context->audioTables[i] = &context->audioTableStore[i];
  buildCrcTable(context);
  return context;
}
