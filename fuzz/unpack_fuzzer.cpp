// libFuzzer target for the decoder: the input is one entry's packed data,
// decoded twice in a row (fresh, then solid) into no output. The input's
// first four bytes give the stored size, the next four the window position at
// which the solid decode starts, as if earlier entries had produced that many
// bytes: so a short input reaches the paths that wrap around the 1 MB window.
// The sanitizers report any access outside the window, the buffers or the
// tables; libFuzzer's timeout reports a run that does not end.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/archive_context.h"
#include "decode_budget.h"
#include "unpack/entry_setup.h"
#include "unpack/lz_decoder.h"

namespace {

constexpr size_t SettingsBytes = 8;
// Each of the two decodes gets half the budget.
constexpr uint32_t LargestEntry = DecodedBytesPerInput / 2;

struct Run {
  ArchiveContext* context = allocArchiveContext();  // kept for the whole process
  std::vector<uint8_t> window = std::vector<uint8_t>(WindowSize);
  Run() { context->archiveVariant = VariantNew; }
};

uint32_t number32(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < SettingsBytes) return 0;
  static Run run;  // one record and window for every input, as one long extraction
  const uint32_t stored = number32(data) % (LargestEntry + 1);
  const uint32_t solidStart = number32(data + 4) & WindowMask;
  std::vector<uint8_t> packed(data + SettingsBytes, data + size);
  ArchiveContext* context = run.context;
  for (int solid = 0; solid < 2; ++solid) {
    FILE* input = fmemopen(packed.empty() ? nullptr : packed.data(), packed.size(), "rb");
    if (input == nullptr) return 0;
    if (solid != 0) context->writePos = context->flushedPos = solidStart;
    context->archiveStream = input;
    context->entryHeader.compressedSize = static_cast<uint32_t>(packed.size());
    context->entryHeader.uncompressedSize = stored;
    beginEntry(context, nullptr, false);
    unpackEntry(context, run.window.data(), solid);
    std::fclose(input);
    context->archiveStream = nullptr;
  }
  return 0;
}
