// The progress bar; see progress_bar.h. The bar is erased by overwriting it
// with blanks after a carriage return, which every terminal understands
// (Windows consoles too, without escape sequences).
#include "progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(200);
constexpr int BarCells = 24;

// Bytes with a unit of 1000s: "812 B", "45.3 kB", "12.0 MB", "1.5 GB".
std::string bytesText(double bytes) {
  static const char* const units[] = {"B", "kB", "MB", "GB"};
  int unit = 0;
  while (bytes >= 1000 && unit < 3) {
    bytes /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

std::string durationText(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

ProgressBar::ProgressBar(uint64_t total, bool wanted)
    : ProgressBar(stderr, total, wanted && isatty(fileno(stderr)) != 0) {}

ProgressBar::ProgressBar(FILE* barStream, uint64_t total, bool shown)
    : stream_(barStream), total_(total), shown_(shown) {}

std::string ProgressBar::barText(uint64_t done, uint64_t total, double seconds) {
  const double fraction = total == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / total);
  const int filled = static_cast<int>(fraction * BarCells);
  std::string text(1, '[');
  text.append(filled, '#').append(BarCells - filled, '.').append("] ");
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
  text += percent;
  text +=
      "  " + bytesText(static_cast<double>(done)) + " of " + bytesText(static_cast<double>(total));
  if (seconds > 0 && done > 0) {
    const double rate = done / seconds;
    text += "  " + bytesText(rate) + "/s  " + durationText((total - std::min(done, total)) / rate) +
            " left";
  }
  return text;
}

void ProgressBar::update(uint64_t done, Clock::time_point now) {
  if (!shown_) return;
  if (done < total_ && now - drawn_ < RedrawInterval) return;
  drawn_ = now;
  const std::string text =
      barText(done, total_, std::chrono::duration<double>(now - start_).count());
  // Blanks after a shorter text cover what a longer one left.
  const size_t blanks = drawnWidth_ > text.size() ? drawnWidth_ - text.size() : 0;
  std::fprintf(stream_, "\r%s%s", text.c_str(), std::string(blanks, ' ').c_str());
  std::fflush(stream_);
  drawnWidth_ = text.size() + blanks;
}

void ProgressBar::printLine(FILE* out, const std::string& line) {
  // Only a line that lands on the same screen needs the bar out of its way;
  // with no bar drawn nothing is asked of the terminal (no system call per line).
  if (drawnWidth_ != 0 && (out == stream_ || isatty(fileno(out)) != 0)) clear();
  std::fputs(line.c_str(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

void ProgressBar::clear() {
  if (drawnWidth_ == 0) return;
  std::fprintf(stream_, "\r%s\r", std::string(drawnWidth_, ' ').c_str());
  std::fflush(stream_);
  drawnWidth_ = 0;
}
