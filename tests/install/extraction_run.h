// Runs an extraction over an archive image made in a test: writes the image
// into a scratch directory, installs it into the subdirectory T and keeps
// what it reported, as the dialog shows it or as the log writes it.
#pragma once

#include <filesystem>
#include <string>

#include "install/scratch_dir.h"
#include "pack/block_writer.h"

namespace tvtest {

struct ExtractionRun {
  int result = -1;
  std::string progress;     // the names shown, one a line
  std::string messages;     // "CAPTION: TEXT" lines, as the dialog's boxes show them
  std::string targetAfter;  // the target buffer after the call
  std::string log;          // a logged run's lines: "OUTCOME NAME" (NAME below T) or "run FAILURE"
};

// Where the run's news goes: the dialog's progress line and boxes, or a log.
enum class Shown { OnScreen, InLog };

// Installs the archive at archivePath into target as the dialog shows it:
// each name shown goes to *progress as a line, each box to *messages as
// "CAPTION: TEXT".
int installShowing(const std::string& archivePath, const char* target, std::string* progress,
                   std::string* messages);

// The image goes to scratch/ARCHIVE.EXE; the target is scratch/T, created
// when missing, or target (internal form, at most 260 characters) as given.
ExtractionRun extractImage(const ScratchDir& scratch, const tvpack::Bytes& image,
                           const std::string& target = "", Shown shown = Shown::OnScreen);

// Marker and a plain archive header.
tvpack::Bytes archiveStart(uint16_t archiveFlags = 0);

// The header of an entry that holds no bytes: nothing to decode, and its
// checksum is that of no bytes.
tvpack::EntryHeaderFields emptyEntry(const std::string& name, uint32_t attributes = 0x20);

// Every file and directory below root, relative and with slashes, sorted.
std::string treeOf(const std::filesystem::path& root);

}  // namespace tvtest
