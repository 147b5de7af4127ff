// The progress bar: drawn in place, rewritten at most five times a second,
// taken away before any line and at the end, and absent when not shown.
#include "progress_bar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono_literals;

std::string contentOf(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

TEST(ProgressBar, LinesNeverShareTheBarsLineAndNothingStaysAtTheEnd) {
  FILE* screen = std::tmpfile();
  ASSERT_NE(screen, nullptr);
  const auto start = ProgressBar::Clock::now();
  {
    ProgressBar bar(screen, 1000, true);
    bar.update(100, start + 1s);
    bar.update(150, start + 1s + 50ms);  // too soon: not drawn
    bar.printLine(screen, "OK  a.txt");
    bar.update(500, start + 2s);
    bar.update(1000, start + 2s + 10ms);  // the end is drawn at once
  }
  const std::string text = contentOf(screen);
  std::fclose(screen);
  const std::string first = ProgressBar::barText(100, 1000, 1.0);
  std::string blank(1, '\r');
  blank.append(first.size(), ' ').append(1, '\r');
  EXPECT_EQ(text.substr(0, 1 + first.size()), std::string(1, '\r').append(first));
  EXPECT_EQ(text.find("150 B"), std::string::npos);
  // The line starts on a cleared line and ends one; the bar comes back after it.
  EXPECT_NE(text.find(blank + "OK  a.txt\n\r["), std::string::npos) << text;
  // The last drawing is taken away: the output ends with the blanked line.
  EXPECT_EQ(text.substr(text.size() - 1), "\r");
  EXPECT_EQ(text.find('\n'), text.rfind('\n'));  // one line end: the printed line's
}

TEST(ProgressBar, BarShowsBytesRateAndTimeLeft) {
  EXPECT_EQ(ProgressBar::barText(250000, 1000000, 2.0),
            "[######..................]  25%  250.0 kB of 1.0 MB  125.0 kB/s  0:06 left");
  EXPECT_EQ(ProgressBar::barText(0, 0, 0.0), "[########################] 100%  0 B of 0 B");
}

TEST(ProgressBar, NothingIsWrittenWhenNotShown) {
  FILE* screen = std::tmpfile();
  ASSERT_NE(screen, nullptr);
  {
    ProgressBar bar(screen, 1000, false);
    bar.update(500);
    bar.update(1000);
  }
  EXPECT_EQ(contentOf(screen), "");
  std::fclose(screen);
}

}  // namespace
