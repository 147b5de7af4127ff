// The progress display of pack, test and extract: one line on standard error
// with a bar, the bytes done of the total, the rate and the time left,
// rewritten in place at most five times a second, and nothing at all when
// standard error is not a terminal. Lines the command prints meanwhile go
// through printLine, which takes the bar away first, so the two never share a
// line; the bar is taken away at the end too, so no last line stays behind.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
 public:
  using Clock = std::chrono::steady_clock;

  // A bar on standard error for total bytes; shown only when wanted and
  // standard error is a terminal.
  ProgressBar(uint64_t total, bool wanted);
  // A bar on barStream, shown when shown is true: for the tests.
  ProgressBar(FILE* barStream, uint64_t total, bool shown);
  ~ProgressBar() { clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The total when it becomes known only once the work has begun.
  void setTotal(uint64_t total) { total_ = total; }
  // Whether the bar is drawn at all: a total is worth computing only then.
  bool shown() const { return shown_; }
  // Bytes done so far (of the total); redraws when the last drawing is old
  // enough, or at once when done reaches the total.
  void update(uint64_t done, Clock::time_point now = Clock::now());
  // Writes line and a line end to out, the bar taken away first when out is
  // a terminal too.
  void printLine(FILE* out, const std::string& line);
  // Takes the bar away, leaving the cursor at the start of an empty line.
  void clear();

  // The text of the bar for done bytes after seconds: bar, percentage, bytes,
  // rate and time left.
  static std::string barText(uint64_t done, uint64_t total, double seconds);

 private:
  FILE* stream_;
  uint64_t total_;
  bool shown_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  size_t drawnWidth_ = 0;  // characters of the bar now on the line; 0: none
};
