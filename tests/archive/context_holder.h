// A run's context owned by a test: made by allocArchiveContext, as every run
// makes it, and freed when the holder goes.
#pragma once

#include <memory>
#include <new>

#include "archive/archive_context.h"
#include "archive/stream_ops.h"

namespace fixtures {

struct ContextRelease {
  void operator()(ArchiveContext* context) const { freeAndClear(context); }
};
using ContextHolder = std::unique_ptr<ArchiveContext, ContextRelease>;

inline ContextHolder newContext() {
  ContextHolder context(allocArchiveContext());
  if (!context) throw std::bad_alloc();
  return context;
}

}  // namespace fixtures
