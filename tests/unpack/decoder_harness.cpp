// Decoder harness of the unpack tests.
#include "unpack/decoder_harness.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/stream_ops.h"
#include "unpack/bit_reader.h"

namespace fixtures {

// std::unique_ptr never calls its deleter on a null pointer, so std::fclose is only reached for a
// stream that was opened.
void FileCloser::operator()(FILE* file) const {
  std::fclose(file);
}

// An empty Bytes skips the write entirely; a short write throws instead of returning a file that
// holds only part of the bytes.
TempFile tempFileWith(const Bytes& bytes) {
  TempFile file(std::tmpfile());
  if (!file) throw std::runtime_error("no temporary file");
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    throw std::runtime_error("temporary file not written");
  }
  // Without the rewind, the first read or write would start after the bytes just written.
  std::rewind(file.get());
  return file;
}

Bytes streamContents(FILE* stream) {
  Bytes bytes;
  // Flushing first makes bytes still buffered by earlier writes reach the file; the loop then
  // reads from the start until std::fread returns 0.
  std::fflush(stream);
  std::rewind(stream);
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// Hands out min(left, count) bytes and advances position_ by that much. For example, with 10
// bytes, position 8 and count 5, two bytes are copied, position_ becomes 10, and every later read
// returns 0.
int32_t MemorySource::read(void* state, uint8_t* destination, int32_t count) {
  auto* source = static_cast<MemorySource*>(state);
  const size_t left = source->bytes_.size() - source->position_;
  const size_t taken = std::min(left, static_cast<size_t>(count));
  if (taken > 0) std::memcpy(destination, source->bytes_.data() + source->position_, taken);
  source->position_ += taken;
  return static_cast<int32_t>(taken);
}

namespace {

// Adapts the sink's untyped state back to the FILE* that streamSink stored in it.
void writeStream(void* state, const uint8_t* bytes, int32_t count) {
  writeBytes(static_cast<FILE*>(state), bytes, count);
}

}  // namespace

ByteSink streamSink(FILE* stream) {
  return {stream, writeStream};
}

Decoder::Decoder() : unpacker_(allocUnpacker()) {
  // A null unpacker is turned into std::bad_alloc so that no method has to check for it.
  if (!unpacker_) throw std::bad_alloc();
}

// Each call writes to its own empty temporary file and reads back every byte the sink received.
// That can be more than size, because a last match is copied whole.
Bytes Decoder::decode(const Bytes& packed, uint32_t size, bool solid, int64_t packedSize) {
  TempFile output = tempFileWith({});
  decodeTo(streamSink(output.get()), packed, size, solid, packedSize);
  return streamContents(output.get());
}

UnpackResult Decoder::decodeTo(const ByteSink& sink, const Bytes& packed, uint32_t size, bool solid,
                               int64_t packedSize) {
  // Assigning to the member keeps input_ at the same address, so the source built from it points
  // at the new bytes.
  input_ = MemorySource(packed);
  const PackedEntry entry = {
      static_cast<int32_t>(packedSize < 0 ? static_cast<int64_t>(packed.size()) : packedSize), size,
      solid, input_.source(), sink};
  lastResult_ = unpackEntry(unpacker_.get(), entry);
  return lastResult_;
}

// Sets the input and packedLeft before refillInput, since the first fill reads through them. Tests
// can then call decodeSymbol without running a whole entry.
void Decoder::startInput(const Bytes& packed, int64_t packedSize) {
  input_ = MemorySource(packed);
  Unpacker* u = unpacker_.get();
  u->input = input_.source();
  u->packedLeft =
      static_cast<int32_t>(packedSize < 0 ? static_cast<int64_t>(packed.size()) : packedSize);
  resetUnpacker(u, true);
  refillInput(u, true);
}

}  // namespace fixtures
