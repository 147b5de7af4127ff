// libFuzzer target for `tvsfx test`: the input is a file that may carry an
// archive, checked by the extraction loop with the check policy (every entry
// decoded into the null device and compared with its checksum, going on after
// a failure, so the decoder also meets the entries after a damaged one). The
// entries' declared sizes are first cut to one byte above the output bound
// (decode_budget.h). Beyond what the sanitizers see: the run ends with one of
// the installation's result codes, and not with 0 when an entry or a block
// header failed (a failure never reads as success), and all entries together
// decode to no more than the bound.
#include <cstdint>
#include <string>

#include "archive_check.h"
#include "declared_sizes.h"
#include "decode_budget.h"
#include "finding.h"
#include "output_bound.h"
#include "result_codes.h"
#include "scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchDirectory scratch("check");
  const std::string archive = (scratch.path() / "ARCHIVE.EXE").string();
  writeWholeFile(archive, data, size);
  if (!capDeclaredSizes(archive.c_str(), declaredBudget(size))) return -1;

  std::string failedEntry;
  bool badHeader = false;
  CheckReport report;
  report.entryChecked = [&](const CheckedEntry& entry) {
    if (entry.outcome != EntryGood && entry.outcome != EntrySkipped) failedEntry = entry.name;
  };
  report.badHeader = [&](const BadHeader&) { badHeader = true; };
  const ArchiveCheck check = checkArchive(archive.c_str(), report);
  checkResultCode(check.result);
  if (!failedEntry.empty() && check.result == ExtractDone) {
    fuzzFinding("entry " + failedEntry + " failed, yet the check ends with 0");
  }
  if (badHeader && check.result == ExtractDone) {
    fuzzFinding("a header failed its checksum, yet the check ends with 0");
  }
  checkOutputBound(archive.c_str(), size);
  return 0;
}
