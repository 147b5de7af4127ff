// Packs a directory tree into an archive file, optionally after a stub
// executable: collects the entries (every file under the directory in
// byte-wise order of the stored names, empty directories as directory
// entries; or an explicit list; less what the exclude patterns leave out, see
// pack_sources.h), converts their names into the chosen code page and checks
// that the format and Windows can hold them (stored_name.h), tells the caller
// what may not install as meant (warnings), and streams the files through
// the encoder into a temporary file beside the output (see temporary_file.h),
// which replaces the output only when everything succeeded. Input is read in
// pieces and packed data leaves the encoder in pieces (each file's header is
// written again with its sizes and checksum after its last piece), so memory
// stays bounded whatever the size of the files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codepage/code_page.h"
#include "pack/archive_builder.h"

namespace tvpack {

struct PackProgress {
  size_t filesDone, filesTotal;
  uint64_t bytesDone, bytesTotal;
};

struct PackRequest {
  std::string directory;
  std::string output;
  std::optional<std::string> stub;             // executable to put in front of the archive
  std::optional<Bytes> stubBytes;              // or its bytes themselves (the stub then unset)
  std::optional<std::string> fileList;         // one relative path a line, in archive order
  std::vector<std::string> excludes;           // patterns of paths left out (name_pattern.h)
  int codePage = tvcodepage::DefaultCodePage;  // of the stored names
  std::optional<int64_t> newestTime;  // later modification times are stored as this (stored_time.h)
  bool strict = false;                // a warning refuses the pack
  bool solid = true;
  int level = DefaultLevel;
  std::function<void(const PackProgress&)> progress;  // called now and then; may be empty
  // Called with each warning, one line, before anything is packed; may be
  // empty. Warnings: no QVTX.EXE at the top (the program group's item would
  // point at nothing), a stored path too long to install under
  // C:\Program Files\Tarnivole\, a time outside what the format holds.
  std::function<void(const std::string&)> warning;
};

struct PackResult {
  bool ok = false;
  std::string error;  // one line when not ok
  uint64_t inputBytes = 0;
  uint64_t outputBytes = 0;  // the whole output file, stub included
  uint64_t stubBytes = 0;    // of which the stub's
  std::string stubMachine;   // the stub's, as stub_machine.h reads it
  size_t entries = 0;
};

PackResult packTree(const PackRequest& request);

}  // namespace tvpack
