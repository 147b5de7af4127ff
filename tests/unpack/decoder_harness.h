// Runs the decoder the way the extraction loop does, on packed bytes held in
// memory: one unpacker (and window) for all entries, packed bytes read from a
// memory source, and a temporary file as output whose bytes are read back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "unpack/lz_decoder.h"
#include "unpack/unpacker.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// A temporary file holding bytes, positioned at its start; closed on release.
struct FileCloser {
  void operator()(FILE* file) const;
};
using TempFile = std::unique_ptr<FILE, FileCloser>;
TempFile tempFileWith(const Bytes& bytes);

// Every byte of a stream, from its start.
Bytes streamContents(FILE* stream);

// Packed bytes in memory, handed out as a source: each read places what is
// left, up to the count asked for; nothing once they are all read.
class MemorySource {
 public:
  explicit MemorySource(Bytes bytes = {}) : bytes_(std::move(bytes)) {}
  ByteSource source() { return {this, read}; }

 private:
  static int32_t read(void* state, uint8_t* destination, int32_t count);
  Bytes bytes_;
  size_t position_ = 0;
};

// A sink that writes to a stream (null: nowhere).
ByteSink streamSink(FILE* stream);

class Decoder {
 public:
  Decoder();
  Unpacker* context() { return unpacker_.get(); }
  uint8_t* window() { return unpacker_->window; }

  // Decodes one entry of `size` bytes from `packed` and returns what was
  // written. packedSize defaults to packed.size(); a larger value stands for
  // an archive cut short.
  Bytes decode(const Bytes& packed, uint32_t size, bool solid = false, int64_t packedSize = -1);
  // The same into a given sink; returns the decoder's verdict.
  UnpackResult decodeTo(const ByteSink& sink, const Bytes& packed, uint32_t size,
                        bool solid = false, int64_t packedSize = -1);
  // How the last decode ended.
  UnpackResult lastResult() const { return lastResult_; }

  // Points the unpacker's input at packed bytes (packedLeft = packedSize, by
  // default their count) and starts the bit reader with a solid reset and a
  // first fill, as unpackEntry starts an entry.
  void startInput(const Bytes& packed, int64_t packedSize = -1);

 private:
  struct Release {
    void operator()(Unpacker* unpacker) const { freeUnpacker(unpacker); }
  };
  std::unique_ptr<Unpacker, Release> unpacker_;
  MemorySource input_;
  UnpackResult lastResult_ = UnpackWhole;
};

}  // namespace fixtures
