// Paths for the tests' temporary files and directories. Test programs of
// several builds and checkouts run side by side on one machine, so a name
// carries the running test's name (to find what a failed test left), a random
// number and a serial, and no two runs share one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace fixtures {

inline std::filesystem::path uniqueTempPath(const std::string& prefix) {
  static std::atomic<unsigned> serial{0};
  std::string name = prefix;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test != nullptr) {
    name += '-';
    name += test->test_suite_name();
    name += '-';
    name += test->name();
  }
  std::replace(name.begin(), name.end(), '/', '_');
  name += '-';
  name += std::to_string(std::random_device{}());
  name += '-';
  name += std::to_string(serial++);
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace fixtures
