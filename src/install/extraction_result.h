// Result codes of an installation: of the extraction run, and the setup
// program's exit codes, which are the same numbers.
#pragma once

enum ExtractResult : int {
  ExtractDone = 0,
  ExtractRefused = 1,      // a file cannot be created, or an entry needs another unpack version
  ExtractNoArchive = 2,    // file not opened, no archive in it, or it needs another volume
  ExtractBadChecksum = 3,  // a written file does not match its stored checksum
  ExtractTargetNotCreated = 4,  // the target directory cannot be created
  ExtractNoMemory = 9,          // no memory for the unpacker
};
