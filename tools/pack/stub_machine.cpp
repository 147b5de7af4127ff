// Reading a stub's machine; see stub_machine.h.
#include "pack/stub_machine.h"

#include <cstdio>

namespace tvpack {
namespace {

// The DOS header's "MZ", its pointer to the PE header at 0x3C, and in the PE
// header the signature "PE\0\0" followed by the machine (little-endian).
constexpr size_t PeHeaderPointer = 0x3C;
constexpr uint32_t PeSignature = 0x00004550;
constexpr uint32_t MachineI386 = 0x014C;
constexpr uint32_t MachineAmd64 = 0x8664;

uint32_t littleEndian(const Bytes& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

}  // namespace

std::string stubMachine(const Bytes& stub) {
  if (stub.size() < PeHeaderPointer + 4 || stub[0] != 'M' || stub[1] != 'Z') return {};
  const uint32_t header = littleEndian(stub, PeHeaderPointer, 4);
  if (stub.size() < 6 || header > stub.size() - 6 || littleEndian(stub, header, 4) != PeSignature) {
    return {};
  }
  const uint32_t machine = littleEndian(stub, header + 4, 2);
  if (machine == MachineI386) return "i686";
  if (machine == MachineAmd64) return "x86_64";
  char text[24];
  std::snprintf(text, sizeof text, "machine 0x%04X", static_cast<unsigned>(machine));
  return text;
}

}  // namespace tvpack
