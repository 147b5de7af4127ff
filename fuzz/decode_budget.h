// How many bytes a harness lets the decoder produce for one input. Stored
// sizes are 32-bit, so a mutated header easily declares gigabytes, and a
// stream of long matches, a few bits each, produces hundreds of bytes for
// every byte it holds: such an input would cost seconds. The decoder built for
// fuzzing (sanitizers and coverage) produces about 45 MB/s on this machine,
// so 32 KB cost under a millisecond; the harnesses cut what inputs declare to
// this budget (declared_sizes.h) and stay near or above 1,000 executions a
// second. A cut entry fails its checksum, as a decompression bomb should.
#pragma once

#include <cstdint>

constexpr uint32_t DecodedBytesPerInput = 32u << 10;
