// Failure lines of the commands; see failure_text.h.
#include "failure_text.h"

#include "archive/archive_format.h"
#include "platform/platform.h"
#include "shown_text.h"

// Gives one line for each RunFailure. Only the not-opened case asks the platform for a reason. The
// next-volume case names lastEntry through printableName. Any value outside the cases falls
// through to the generic line.
std::string runFailureLine(RunFailure failure, const std::string& archivePath,
                           const std::string& lastEntry) {
  switch (failure) {
    case RunNotOpened:
      return "cannot open " + archivePath + ": " + platformFailureReason();
    case RunNoArchive:
      return "no archive in " + archivePath;
    case RunNoMemory:
      return "no memory for the unpacker's 1 MB window";
    case RunContinuedFromPrevious:
      return "the first entry continues a previous volume, which is never opened";
    case RunContinuesInNextVolume:
      return printableName(lastEntry) + " goes on in a next volume, which is never opened";
  }
  return "the run failed";
}

// The range in the message comes from LowestUnpackVersion and HighestUnpackVersion, so it follows
// those constants wherever they change.
std::string refusedEntryText(const std::string& name, uint8_t versionNeeded) {
  return printableName(name) + " needs unpack version " + std::to_string(versionNeeded) +
         " (versions " + std::to_string(LowestUnpackVersion) + " to " +
         std::to_string(HighestUnpackVersion) + " are unpacked)";
}

const char* const DataOutsideText = "its packed data reach outside its entry";
