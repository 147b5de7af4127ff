// tvsfx extract [-q] FILE DIR: installs the archive carried by FILE into DIR
// exactly as the setup program does, as a console run. FILE is opened and
// checked first, so a failed run on a non-archive leaves nothing behind; then
// DIR is created when missing.
#include <cstdio>
#include <string>

#include "code_page_option.h"
#include "commands.h"
#include "console_install.h"
#include "install/extraction_result.h"
#include "install/path_ops.h"
#include "listing.h"
#include "opened_archive.h"
#include "platform/platform.h"
#include "progress_bar.h"
#include "shown_text.h"

const CommandSpec ExtractSpec = {
    "extract",
    "[-q] [--codepage N] FILE DIR",
    {"FILE", "DIR"},
    {{'q', "quiet", nullptr, "no line per entry and no progress display"},
     codePageOption("read stored names in code page N (default 1252; see tvsfx help pack); "
                    "on Linux the files get those names in UTF-8")},
    "Installs the archive that FILE carries into DIR with the setup program's own\n"
    "extraction run: every file is written below DIR, checked against its stored\n"
    "checksum and given its stored time and attributes; the run ends at the first\n"
    "failure. FILE is checked to hold an archive before DIR is created (when\n"
    "missing). Each entry's stored name goes to standard output as it is unpacked\n"
    "(control characters as '?'); on a terminal, a progress bar on standard error.\n"
    "Stored names are read in the code page (1252 unless --codepage says\n"
    "otherwise); on Linux files and directories are named in UTF-8.",
    "  0   installed\n"
    "  1   a file or DIR cannot be created, or an entry needs an unpack version\n"
    "      other than 13 to 20\n"
    "  2   FILE cannot be opened, holds no archive, or needs another volume\n"
    "  3   a file does not match its checksum (the partial file is removed)\n"
    "  9   no memory for the unpacker\n"
    "  64  bad arguments (DIR longer than 258 characters too)\n"
    "Every status but 0 comes with one line on standard error saying why.\n"};

namespace {

// The installation's paths hold at most 259 characters, the final backslash
// the run appends included.
constexpr size_t LongestTarget = 258;

// DIR and its missing parents; false with the system's reason when it cannot be made.
bool ensureDirectory(const std::string& target, std::string& reason) {
  if (pathExists(target.c_str())) return true;
  // createPath reports 3 for a final backslash although it made the
  // directory, so the directory's existence decides.
  createPath(target.c_str());
  if (pathExists(target.c_str())) return true;
  reason = platformFailureReason();
  return false;
}

}  // namespace

int runExtractCommand(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(ExtractSpec, argc, argv, line, error)) {
    return refuseArguments(ExtractSpec, error);
  }
  if (line.has("help")) return printHelp(ExtractSpec);
  const tvcodepage::CodePage* codePage = readCodePage(line, error);
  if (codePage == nullptr) return refuseArguments(ExtractSpec, error);
  showNamesIn(*codePage);
  nameFilesIn(*codePage);
  const std::string archivePath = line.operands()[0];
  const std::string shownTarget = line.operands()[1];
  // The installation's own separator; both systems take it through the platform layer.
  std::string target = shownTarget;
  for (char& c : target) {
    if (c == '/') c = '\\';
  }
  if (target.size() > LongestTarget) {
    return refuseArguments(ExtractSpec, "DIR longer than " + std::to_string(LongestTarget) +
                                            " characters: " + shownTarget);
  }

  OpenedArchive archive;
  if (!archive.open(archivePath.c_str(), error)) {
    reportFailure(ExtractSpec, error);
    return ExtractNoArchive;
  }
  std::string reason;
  if (!ensureDirectory(target, reason)) {
    reportFailure(ExtractSpec, "cannot create directory " + shownTarget + ": " + reason);
    return ExtractRefused;
  }

  const bool quiet = line.has("quiet");
  ProgressBar bar(0, !quiet);
  if (bar.shown()) bar.setTotal(bytesToUnpack(archive.reader()));
  const ConsoleInstall install =
      installFromConsole(archive, archivePath.c_str(), target.c_str(), bar, quiet);
  bar.clear();
  if (install.result != ExtractDone) reportFailure(ExtractSpec, install.failure);
  return install.result;
}
