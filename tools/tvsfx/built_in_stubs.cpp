// The stub table over the byte arrays that the build generates from the
// stubs (see cmake/setup_stubs.cmake).
#include "built_in_stubs.h"

extern const unsigned char TV_STUB_I686[];
extern const std::size_t TV_STUB_I686_SIZE;
extern const unsigned char TV_STUB_X86_64[];
extern const std::size_t TV_STUB_X86_64_SIZE;

const BuiltInStub* findBuiltInStub(const std::string& machine) {
  static const BuiltInStub stubs[] = {
      {"i686", TV_STUB_I686, TV_STUB_I686_SIZE},
      {"x86_64", TV_STUB_X86_64, TV_STUB_X86_64_SIZE},
  };
  for (const BuiltInStub& stub : stubs) {
    if (machine == stub.machine) return &stub;
  }
  return nullptr;
}
