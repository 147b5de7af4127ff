// The machine a stub is for, read from its PE header, so that a maker sees
// which setup program went in front of the archive.
#pragma once

#include <string>

#include "pack/archive_builder.h"

namespace tvpack {

// "i686", "x86_64", "machine 0xNNNN" for another, or empty for bytes that are
// no PE image.
std::string stubMachine(const Bytes& stub);

}  // namespace tvpack
