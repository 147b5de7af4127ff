// Attribute bits of MS-DOS and Windows files, as archives store them and as
// Windows reports them; the POSIX backend maps the read-only and directory
// bits to its own.
#pragma once

#include <cstdint>

constexpr uint32_t AttributeReadOnly = 0x01;
constexpr uint32_t AttributeHidden = 0x02;
constexpr uint32_t AttributeSystem = 0x04;
constexpr uint32_t AttributeVolumeLabel = 0x08;
constexpr uint32_t AttributeDirectory = 0x10;
constexpr uint32_t AttributeArchive = 0x20;
// Windows' value for a file without any other bit.
constexpr uint32_t AttributeNormal = 0x80;
