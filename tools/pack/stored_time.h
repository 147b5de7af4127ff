// The times the packer stores: MS-DOS date and time (two-second steps, 1980
// to 2107) in the local time of the packing machine's time zone (TZ), which
// the setup program hands to Windows as local time. With a newest time given
// (SOURCE_DATE_EPOCH), later times are stored as that one, as tar's
// --clamp-mtime does, so the same tree packs to the same bytes whenever its
// files were copied or touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tvpack {

struct StoredTime {
  uint32_t dosDateTime;
  // Empty, or how a time outside the format was clamped: "before 1980,
  // stored as 1980-01-01 00:00:00" (after 2107 the last second the format holds).
  std::string clamped;
};

StoredTime storedTime(int64_t seconds, std::optional<int64_t> newest);

// MS-DOS date and time of a moment in local time, clamped as storedTime does.
uint32_t dosDateTimeFromUnix(int64_t seconds);

}  // namespace tvpack
