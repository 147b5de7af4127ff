// Stored times; see stored_time.h.
#include "pack/stored_time.h"

#include <algorithm>
#include <ctime>

#include "pack/block_writer.h"

namespace tvpack {

// Clamps to the newest time before converting, so a clamped time is still checked against the
// format's range. When localtime fails, a negative time counts as year 0 and any other as year
// 9999, so both land in the clamps below.
StoredTime storedTime(int64_t seconds, std::optional<int64_t> newest) {
  if (newest) seconds = std::min(seconds, *newest);
  const std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&time);
  const int year = local != nullptr ? local->tm_year + 1900 : seconds < 0 ? 0 : 9999;
  if (year < 1980) {
    return {dosDateTimeOf(1980, 1, 1, 0, 0, 0), "before 1980, stored as 1980-01-01 00:00:00"};
  }
  if (year > 2107) {
    return {dosDateTimeOf(2107, 12, 31, 23, 59, 58), "after 2107, stored as 2107-12-31 23:59:58"};
  }
  // tm_sec can be 60 during a leap second; it is capped at 59.
  return {dosDateTimeOf(year, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min,
                        std::min(local->tm_sec, 59)),
          {}};
}

uint32_t dosDateTimeFromUnix(int64_t seconds) {
  return storedTime(seconds, std::nullopt).dosDateTime;
}

}  // namespace tvpack
