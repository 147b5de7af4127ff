// libFuzzer target for the decoder: the input is one entry's packed data,
// decoded twice in a row (fresh, then solid) into no output. The input's
// first four bytes give the stored size, the next four the window position at
// which the solid decode starts, as if earlier entries had produced that many
// bytes: so a short input reaches the paths that wrap around the 1 MB window.
// The sanitizers report any access outside the window, the buffers or the
// tables; libFuzzer's timeout reports a run that does not end. The stored size
// may reach one byte above the entry's output bound (decode_budget.h), and
// each decode must stay within the bound.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decode_budget.h"
#include "finding.h"
#include "unpack/lz_decoder.h"

namespace {

constexpr size_t SettingsBytes = 8;

// The packed bytes of one input, read as the archive's stream would give them.
struct Input {
  const std::vector<uint8_t>* bytes;
  size_t position;
};

int32_t readInput(void* state, uint8_t* destination, int32_t count) {
  auto* input = static_cast<Input*>(state);
  const size_t left = input->bytes->size() - input->position;
  const size_t taken = left < static_cast<size_t>(count) ? left : static_cast<size_t>(count);
  if (taken > 0) std::memcpy(destination, input->bytes->data() + input->position, taken);
  input->position += taken;
  return static_cast<int32_t>(taken);
}

void countWritten(void* state, const uint8_t* /*bytes*/, int32_t count) {
  *static_cast<uint64_t*>(state) += static_cast<uint64_t>(count);
}

uint32_t number32(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < SettingsBytes) return 0;
  // One unpacker for every input, as one long extraction.
  static Unpacker* const unpacker = allocUnpacker();
  if (unpacker == nullptr) return 0;
  const std::vector<uint8_t> packed(data + SettingsBytes, data + size);
  const uint64_t bound = entryOutputBound(packed.size());
  const uint32_t stored = static_cast<uint32_t>(number32(data) % (bound + 2));
  const uint32_t solidStart = number32(data + 4) & WindowMask;
  for (int solid = 0; solid < 2; ++solid) {
    Input input = {&packed, 0};
    uint64_t written = 0;
    if (solid != 0) unpacker->writePos = unpacker->flushedPos = solidStart;
    const PackedEntry entry = {static_cast<int32_t>(packed.size()),
                               stored,
                               solid != 0,
                               {&input, readInput},
                               {&written, countWritten}};
    unpackEntry(unpacker, entry);
    if (written > bound) {
      fuzzFinding(std::to_string(packed.size()) + " packed bytes decoded to " +
                  std::to_string(written) + ", above the bound of " + std::to_string(bound));
    }
  }
  return 0;
}
