// tvsfx list [--json] FILE: lists every entry of the archive that FILE carries,
// walking the blocks as the setup program does.
#include <cstdio>
#include <string>

#include "code_page_option.h"
#include "commands.h"
#include "install/extraction_result.h"
#include "listing.h"
#include "opened_archive.h"
#include "shown_text.h"

// FILE is the only operand. --json is long-only (shortName 0), and the code-page option is built
// by codePageOption. The exit statuses listed here are printed in the help, so they must match
// what runListCommand returns.
const CommandSpec ListSpec = {
    "list",
    "[--json] [--codepage N] FILE",
    {"FILE"},
    {{0, "json", nullptr, "print one JSON object instead of the table"},
     codePageOption("read stored names in code page N (default 1252; see tvsfx help pack)")},
    "Lists every entry of the archive that FILE carries (a bare archive or one after\n"
    "leading data such as the setup stub, of the RAR 1.5-2.0 or the older RAR 1.4\n"
    "self-extractor's variant), walking the blocks as the setup program does. The\n"
    "table shows a header, then per entry: the stored name (read in the code page,\n"
    "control characters as '?'), unpacked and packed size, ratio, time, attributes\n"
    "(RHSVDA), the stored checksum and whether it is solid or a directory; last a\n"
    "line with the totals: entries, unpacked and packed bytes, ratio.",
    "  0   listed\n"
    "  2   FILE cannot be opened or holds no archive (one line on standard error)\n"
    "  64  bad arguments\n"};

// Help is checked before the code page, so -h still works with a bad --codepage. showNamesIn runs
// before any output so that the listing shows names in that page. An archive that cannot be opened
// returns ExtractNoArchive, the same status extract uses. Once the archive is open, the listing
// always returns 0.
int runListCommand(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!parseCommandLine(ListSpec, argc, argv, line, error)) return refuseArguments(ListSpec, error);
  if (line.has("help")) return printHelp(ListSpec);
  const tvcodepage::CodePage* codePage = readCodePage(line, error);
  if (codePage == nullptr) return refuseArguments(ListSpec, error);
  showNamesIn(*codePage);

  OpenedArchive archive;
  if (!archive.open(line.operands()[0].c_str(), error)) {
    reportFailure(ListSpec, error);
    return ExtractNoArchive;
  }
  if (line.has("json")) {
    writeListingJson(archive.reader(), stdout);
  } else {
    writeListingText(archive.reader(), stdout);
  }
  return 0;
}
