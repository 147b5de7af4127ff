// The output bound checked over the extraction loop; see output_bound.h.
#include "output_bound.h"

#include <cstdio>
#include <string>

#include "decode_budget.h"
#include "finding.h"
#include "install/extraction.h"

namespace {

ssize_t countWritten(void* state, const char* /*bytes*/, size_t count) {
  *static_cast<uint64_t*>(state) += count;
  return static_cast<ssize_t>(count);
}

bool wantsOutput(void* /*state*/, const ArchiveReader& /*reader*/) {
  return true;
}

// A stream that counts what is written to it into the run's total.
FILE* openOutput(void* state, const ArchiveReader& /*reader*/) {
  cookie_io_functions_t counting = {};
  counting.write = countWritten;
  return fopencookie(state, "w", counting);
}

void endEntry(void* /*state*/, const ArchiveReader& /*reader*/, FILE* output,
              EntryOutcome /*outcome*/) {
  if (output != nullptr) std::fclose(output);
}

}  // namespace

void checkOutputBound(const char* path, size_t fileSize) {
  uint64_t written = 0;
  const EntryPolicy policy = {.state = &written,
                              .goesOnAfterFailure = true,
                              .wantsOutput = wantsOutput,
                              .openOutput = openOutput,
                              .endEntry = endEntry};
  runExtraction(path, policy);
  if (written > archiveOutputBound(fileSize)) {
    fuzzFinding(std::to_string(fileSize) + " bytes decoded to " + std::to_string(written) +
                ", above the bound of " + std::to_string(archiveOutputBound(fileSize)));
  }
}
