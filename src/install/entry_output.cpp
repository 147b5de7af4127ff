// An entry's output and checksum; see entry_output.h.
#include "install/entry_output.h"

#include "archive/checksum.h"
#include "platform/stream_ops.h"

namespace {

// Adds to the checksum only the bytes writeBytes reports as written, so a short write leaves the
// sum off and the entry fails its comparison.
void writeEntry(void* state, const uint8_t* bytes, int32_t count) {
  auto* output = static_cast<EntryOutput*>(state);
  const int32_t written = writeBytes(output->stream, bytes, count);
  output->runningChecksum = updateChecksum(output->runningChecksum, bytes,
                                           static_cast<uint32_t>(written), output->variant);
}

}  // namespace

EntryOutput startEntryOutput(FILE* stream, ArchiveVariant archiveVariant) {
  const bool old = archiveVariant == VariantOld;
  // Any variant other than VariantOld becomes VariantNew.
  return {stream, old ? VariantOld : VariantNew, old ? 0 : 0xFFFFFFFFu};
}

ByteSink entrySink(EntryOutput* output) {
  return {output, writeEntry};
}

bool entryChecksumMatches(UnpackResult unpacked, const EntryOutput& output, uint32_t stored) {
  if (unpacked != UnpackWhole) return false;
  if (output.variant == VariantOld) return output.runningChecksum == stored;
  // The CRC register is kept uncomplemented, so it is compared with the stored value's complement.
  return output.runningChecksum == ~stored;
}
