// The setup stubs built into tvsfx for `tvsfx pack --setup`: the i686 release
// stub and the x86_64 one, each made by the MinGW toolchain of its machine
// when tvsfx was built.
#pragma once

#include <cstddef>
#include <string>

struct BuiltInStub {
  const char* machine;  // "i686" or "x86_64"
  const unsigned char* bytes;
  std::size_t size;  // 0: this tvsfx was built without a compiler for that machine
};

// The machine --setup uses when none is named: the release.
constexpr const char* DefaultSetupMachine = "i686";

// The stub for MACHINE; null when no such machine is known.
const BuiltInStub* findBuiltInStub(const std::string& machine);
