// What an installation tells whoever runs it: each entry's outcome with the
// reason as a value, and what ended a run that no entry's outcome shows. The
// install dialog, the unattended log and `tvsfx extract` each implement it
// and decide how to say it; the installation itself shows and prints nothing.
#pragma once

#include <cstdint>

#include "install/entry_policy.h"

// Why an entry was not installed.
enum EntryReason : int {
  ReasonNone,               // installed, kept or skipped
  ReasonUnsafeName,         // the stored name would lead outside the target (a drive, a
                            // leading separator, an empty component, "..")
  ReasonNameNotHeld,        // Windows cannot hold a component (a device name, a final dot)
  ReasonPathTooLong,        // the target and the name exceed 259 characters
  ReasonCannotCreate,       // the system refused (platformFailureReason tells why), a
                            // directory on the way is a link, or a directory stands there
  ReasonNeedsOtherVersion,  // the entry needs an unpack version outside 13..20
  ReasonDamaged,            // its data does not match its checksum; the file was removed
  ReasonDataOutside,        // its packed data reach outside its block; nothing was written
};

struct EntryNews {
  EntryOutcome outcome;
  EntryReason reason;
  const char* storedName;  // separators as backslashes
  const char* outputName;  // the target followed by the stored name (cut where it must be)
  uint32_t size;           // the stored unpacked size
  uint8_t versionNeeded;
  uint32_t checksum;  // the stored checksum: CRC-32, or the older variant's 16-bit sum
  bool oldSum;        // the checksum is the older variant's sum
};

// Every hook is optional.
struct InstallReport {
  void* state;  // handed to every hook
  // An entry is about to be written below the target (its name is safe and
  // fits); nothing has been made for it yet.
  void (*entryPlacing)(void* state, const char* storedName, bool directory) = nullptr;
  // An entry with data is about to be unpacked.
  void (*entryStarting)(void* state, const char* storedName) = nullptr;
  // An entry has been dealt with, skipped ones (directories) included. A
  // file that cannot be created is told before it is decoded.
  void (*entryDone)(void* state, const EntryNews& news) = nullptr;
  // The run ended for a reason that no entry shows.
  void (*runFailed)(void* state, RunFailure failure) = nullptr;
};
