// tvsfx test [-q] FILE: decodes every entry of the archive that FILE carries,
// as the setup program would install it, into nothing, verifies every block
// header's checksum, and prints a verdict per entry and a summary.
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "archive_check.h"
#include "code_page_option.h"
#include "command_line.h"
#include "commands.h"
#include "listing.h"
#include "opened_archive.h"
#include "progress_bar.h"
#include "shown_text.h"

// The test command's spec: parseCommandLine checks arguments against it, printHelp prints its
// usage, text and exit-status table, and refuseArguments and reportFailure name it. Its FILE
// operand is read below as operands()[0].
const CommandSpec TestSpec = {
    "test",
    "[-q] [--codepage N] FILE",
    {"FILE"},
    {{'q', "quiet", nullptr, "no line per entry and no progress display"},
     codePageOption("read stored names in code page N (default 1252; see tvsfx help pack)")},
    "Decodes every entry of the archive that FILE carries (a bare archive or one after\n"
    "leading data such as the setup stub), in archive order and exactly as the setup\n"
    "program would install it, into nothing, and compares each entry's checksum. It\n"
    "also verifies the checksum of the archive header and of every entry header\n"
    "(BAD HEADER lines). Writes no file. Prints one line per entry (OK, BAD, or --\n"
    "for a directory or volume label) and a summary; on a terminal, a progress bar\n"
    "on standard error. Stored names are read in the code page (1252 unless\n"
    "--codepage says otherwise) and shown with control characters as '?'.",
    "  0   every entry and header is good\n"
    "  1   an entry needs an unpack version other than 13 to 20\n"
    "  2   FILE cannot be opened, holds no archive, or needs another volume\n"
    "  3   an entry's data or a block header does not match its checksum\n"
    "  9   no memory for the unpacker\n"
    "  64  bad arguments\n"
    "Every status but 0 comes with one line on standard error saying why.\n"};

namespace {

// Every verdict prefix is four characters wide ("OK  ", "BAD ", "--  "), so names line up in one
// column. The name goes through printableName, so control characters show as '?'.
std::string entryLine(const CheckedEntry& entry) {
  const std::string name = printableName(entry.name);
  switch (entry.outcome) {
    case EntryGood:
      return "OK  " + name;
    case EntryRefused:
      // The version is printed in decimal, so a value of 29 gives "BAD name (unpack version 29)".
      return "BAD " + name + " (unpack version " + std::to_string(entry.versionNeeded) + ")";
    case EntrySkipped:
      return "--  " + name +
             (entry.directory ? " (directory, skipped)" : " (volume label, skipped)");
    case EntryDataOutside:
      return "BAD " + name + " (packed data outside the entry)";
    default:  // damaged: a check keeps no file and always has its output
      return "BAD " + name;
  }
}

// A bad header that belongs to an entry is named by that entry. Any other bad header is given by
// its block type and file offset. Example: stored 0x1A2B and computed 0x1A2C give " (stored
// 0x1A2B, computed 0x1A2C)" after the name or block.
std::string badHeaderLine(const BadHeader& bad) {
  char sums[48];
  std::snprintf(sums, sizeof sums, " (stored 0x%04X, computed 0x%04X)", bad.stored, bad.computed);
  if (!bad.entryName.empty()) return "BAD HEADER " + printableName(bad.entryName) + sums;
  char block[48];
  std::snprintf(block, sizeof block, "block 0x%02X at offset %" PRId32, bad.blockType,
                bad.position);
  return std::string("BAD HEADER ") + block + sums;
}

}  // namespace

// The code page is chosen before the archive is read, so every name printed during the check uses
// it. Returns the check's result as the exit status, following the table in TestSpec.
int runTestCommand(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(TestSpec, argc, argv, line, error)) return refuseArguments(TestSpec, error);
  if (line.has("help")) return printHelp(TestSpec);
  const tvcodepage::CodePage* codePage = readCodePage(line, error);
  if (codePage == nullptr) return refuseArguments(TestSpec, error);
  showNamesIn(*codePage);
  const std::string path = line.operands()[0];
  const bool quiet = line.has("quiet");

  // The archive is opened and found once; a file that holds none is judged
  // by the check's own run below, which reports it as the installation would.
  OpenedArchive archive;
  const bool opened = archive.open(path.c_str(), error);
  // The bar starts with a total of 0. It gets the archive's byte count only when the archive
  // opened and the bar is shown.
  ProgressBar bar(0, !quiet);
  if (opened && bar.shown()) bar.setTotal(bytesToUnpack(archive.reader()));
  uint64_t done = 0;
  const CheckReport report = {
      [&](const CheckedEntry& entry) {
        // Skipped directories and volume labels add no bytes, so the bar advances only by the
        // sizes of entries that were decoded.
        if (entry.outcome != EntrySkipped) done += entry.size;
        if (!quiet) bar.printLine(stdout, entryLine(entry));
        bar.update(done);
      },
      [&](const BadHeader& bad) { bar.printLine(stdout, badHeaderLine(bad)); }};
  // The time covers only the check itself, not the opening or the byte count.
  const auto start = std::chrono::steady_clock::now();
  const ArchiveCheck check = checkArchive(archive, path.c_str(), report);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The bar is cleared first so that neither the error line nor the summary is printed over it.
  bar.clear();
  // The summary is still printed after a failure, with the counts the check reached.
  if (!check.error.empty()) reportFailure(TestSpec, check.error);
  std::printf("%" PRIu32 " entries, %" PRIu64 " bytes, %.3f s\n", check.entryCount, check.bytes,
              seconds);
  std::fflush(stdout);
  return check.result;
}
