// What a caller of the extraction loop does with each entry. The loop itself
// (walk, decode every entry in archive order, compare checksums, result
// codes) exists once; the installation, `tvsfx test` and the tests differ
// only in where an entry's bytes go and what follows, and say so through
// these hooks, the way zlib's callers only supply buffers.
#pragma once

#include <cstdio>

#include "archive/archive_reader.h"

// How one entry went, as the loop hands it to the policy.
enum EntryOutcome : int {
  EntryGood,           // decoded into the policy's output; its checksum matches
  EntryDamaged,        // decoded into the policy's output; its checksum does not match
  EntryKept,           // the policy wanted no output (an existing settings file): decoded only
  EntryRefused,        // needs an unpack version outside 13..20: decoded without output
  EntryNotCreated,     // the policy could not open an output: decoded without output
  EntrySkipped,        // a directory or volume label: nothing to decode, nothing made
  EntryMadeDirectory,  // a directory entry the policy made (it carries no data)
  EntryDataOutside,    // its packed size reaches outside the bytes between its header and
                       // the next block: neither decoded nor written
};

// Why a run ended before or after its entries, for policies that explain it.
enum RunFailure : int {
  RunNotOpened,              // the archive file cannot be opened
  RunNoArchive,              // no archive found in the file
  RunNoMemory,               // no memory for the unpacker
  RunContinuedFromPrevious,  // the first entry continues an earlier volume
  RunContinuesInNextVolume,  // the last entry goes on in a next volume, which is never opened
};

// The hooks, called in this order for each entry: wantsOutput, then (for an
// entry that is decoded and may be written) openOutput, entryDecoding, or
// (for a directory entry) makeDirectory, and endEntry for every entry. Hooks
// marked optional may be left null. Every hook sees the reader standing at
// the entry (entryHeader, fileName).
struct EntryPolicy {
  void* state;  // handed to every hook
  // False: the run ends after the entry whose failure set its result (the
  // installation). True: every entry is visited; the result is still the
  // first failure's code.
  bool goesOnAfterFailure;

  // Optional: the archive is open; the loop starts at its first entry.
  void (*archiveFound)(void* state, const ArchiveReader& reader) = nullptr;
  // False when the entry's bytes are not to be written although it will be
  // decoded (a kept file).
  bool (*wantsOutput)(void* state, const ArchiveReader& reader);
  // Opens the stream the entry's bytes go to; null when it cannot be created,
  // which fails the entry with result 1. The policy owns the stream.
  FILE* (*openOutput)(void* state, const ArchiveReader& reader);
  // Optional: makes the directory a directory entry names (one the policy
  // wants); false when it cannot be made, which fails the entry like a file
  // that cannot be created. Without it directory entries are skipped.
  bool (*makeDirectory)(void* state, const ArchiveReader& reader) = nullptr;
  // Optional: the entry is about to be decoded.
  void (*entryDecoding)(void* state, const ArchiveReader& reader) = nullptr;
  // The entry has been dealt with; output is what openOutput gave (or null),
  // for the policy to read and release.
  void (*endEntry)(void* state, const ArchiveReader& reader, FILE* output, EntryOutcome outcome);
  // Optional: the walk passed over a block that is no entry (a sub-block or a
  // block of another type) at blockPosition.
  void (*blockPassed)(void* state, const ArchiveReader& reader) = nullptr;
  // Optional: the run ended for a reason that no entry's outcome shows.
  void (*runFailed)(void* state, RunFailure failure) = nullptr;
};
