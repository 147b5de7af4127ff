// Folding CRC-32 (Gopal et al., "Fast CRC Computation for Generic Polynomials
// Using PCLMULQDQ Instruction", Intel 2009), in the bit-reflected form the
// format's CRC uses. Four 128-bit lanes are folded 64 bytes at a time, then
// into one lane, then reduced to 32 bits (Barrett). The constants are, for
// P = 0x104C11DB7, bit-reflected and shifted left by one:
//   k1 = x^(4*128+32) mod P,  k2 = x^(4*128-32) mod P   (fold by 64 bytes)
//   k3 = x^(128+32) mod P,    k4 = x^(128-32) mod P     (fold by 16 bytes)
//   k5 = x^64 mod P                                       (128 to 64 bits)
// and for the reduction P itself and mu = floor(x^64 / P), both reflected.
// Only SSE2 and PCLMULQDQ are used, so the i686 build runs it too.
#include "archive/crc32_folding.h"

#include <cpuid.h>
#include <immintrin.h>

#include "platform/platform.h"

namespace {

bool (*sseStateQuery)() = platformSavesSseState;

__attribute__((target("sse2"))) inline __m128i load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// lane * x^(distance) folded onto next: the lane's low half times the low
// constant, its high half times the high one.
__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i lane, __m128i constants,
                                                           __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

}  // namespace

bool crcFoldingAvailable() {
  unsigned int eax, ebx, ecx, edx;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ecx & bit_PCLMUL) != 0 && (edx & bit_SSE2) != 0 && sseStateQuery();
}

void replaceSseStateQuery(bool (*query)()) {
  sseStateQuery = query != nullptr ? query : platformSavesSseState;
}

__attribute__((target("pclmul,sse2"))) uint32_t crc32Folded(uint32_t value, const uint8_t* bytes,
                                                            uint32_t length) {
  const __m128i k1k2 = _mm_set_epi64x(0x01C6E41596, 0x0154442BD4);
  const __m128i k3k4 = _mm_set_epi64x(0x00CCAA009E, 0x01751997D0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163CD6124);
  const __m128i polyMu = _mm_set_epi64x(0x01F7011641, 0x01DB710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x1 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(static_cast<int>(value)));
  __m128i x2 = load(bytes + 16);
  __m128i x3 = load(bytes + 32);
  __m128i x4 = load(bytes + 48);
  bytes += 64;
  length -= 64;
  for (; length >= 64; bytes += 64, length -= 64) {
    x1 = fold(x1, k1k2, load(bytes));
    x2 = fold(x2, k1k2, load(bytes + 16));
    x3 = fold(x3, k1k2, load(bytes + 32));
    x4 = fold(x4, k1k2, load(bytes + 48));
  }
  x1 = fold(x1, k3k4, x2);
  x1 = fold(x1, k3k4, x3);
  x1 = fold(x1, k3k4, x4);
  for (; length >= 16; bytes += 16, length -= 16) x1 = fold(x1, k3k4, load(bytes));

  // 128 bits to 64: the low half times k4 onto the high half, then the low
  // 32 bits of that times k5 onto the rest.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00),
                     _mm_srli_si128(x1, 4));
  // Barrett reduction to 32 bits.
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), polyMu, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), polyMu, 0x00);
  x1 = _mm_xor_si128(x1, t);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}
