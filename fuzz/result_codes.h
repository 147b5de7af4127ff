// The extraction run's result codes, as a harness expects them.
#pragma once

#include <string>

#include "finding.h"
#include "install/extraction_result.h"

inline void checkResultCode(int result) {
  if (result != ExtractDone && result != ExtractRefused && result != ExtractNoArchive &&
      result != ExtractBadChecksum && result != ExtractNoMemory) {
    fuzzFinding("result code " + std::to_string(result));
  }
}
