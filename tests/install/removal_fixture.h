// An installation recorded for its removal, as the setup program makes it,
// and its removal, for the removal tests of both backends.
#pragma once

#include <cstdint>
#include <string>

#include "install/removal.h"
#include "install/scratch_dir.h"
#include "pack/block_writer.h"

namespace tvtest {

// A stub stand-in: PE headers whose certificate entry names a 64-byte table
// at tableOffset, padded to 1024 bytes.
tvpack::Bytes stubWithCertificateAt(uint32_t tableOffset);

struct RecordedInstall {
  int result;
  bool recorded;
  uint32_t kilobytes;
};

// Installs a small payload (QVTX.EXE, TARNZIP.SET, DOCS\FAQ.TXT,
// DOCS\EN\GUIDE.TXT, the directory EMPTY, OLD\KEPT.TXT) behind stub into
// scratch/T with its record, as the setup program does.
RecordedInstall installRecorded(const ScratchDir& scratch, const tvpack::Bytes& stub);

// Removes the installation in scratch/T; returns "OUTCOME NAME" lines, NAME
// the last component of what was told.
std::string removeFrom(const ScratchDir& scratch, RemovalResult* result);

}  // namespace tvtest
