// A harness's own check failed: the process ends the way a sanitizer ends it,
// so libFuzzer keeps the input as a crash and prints how to reproduce it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void fuzzFinding(const std::string& message) {
  std::fprintf(stderr, "FINDING: %s\n", message.c_str());
  std::abort();
}
