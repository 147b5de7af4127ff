// tvsfx pack [options] -o OUT DIR: packs DIR into an archive (after a setup
// stub built into tvsfx, or one from a file, when asked) written atomically
// to OUT. An existing OUT is replaced only with -f.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "built_in_stubs.h"
#include "code_page_option.h"
#include "codepage/code_page.h"
#include "commands.h"
#include "pack/chain_encoder.h"
#include "pack/name_pattern.h"
#include "pack/tree_packer.h"
#include "progress_bar.h"

// One description serves parsing, help and the man page. Each option gives its short name (0 for
// none), long name, value name (nullptr for a flag) and help; the extra true of --setup makes its
// value optional, and --exclude, with a further flag, is read back through values().
const CommandSpec PackSpec = {
    "pack",
    "[-f] [-q] [--setup[=MACHINE] | --stub EXE] [--no-solid] [--level 1..5] [--codepage N] "
    "[--files LIST] [--exclude PATTERN]... [--exclude-vcs] [--strict] -o OUT DIR",
    {"DIR"},
    {{'o', "output", "OUT", "write the archive to OUT (required)"},
     {'f', "force", nullptr, "replace OUT when it exists (without it an existing OUT is kept)"},
     {'q', "quiet", nullptr, "no progress display"},
     {0, "setup", "MACHINE",
      "write a setup program: the built-in stub for MACHINE, i686 (default) or x86_64", true},
     {0, "stub", "EXE", "put the archive after EXE's bytes (at most 131,053 bytes)"},
     {0, "no-solid", nullptr, "pack every file on its own (not solid)"},
     {0, "level", "N", "1 (fastest) to 5 (smallest); default 2"},
     codePageOption(
         "store names in code page N: 1252 (default), 1250, 1251, 1253, 1254, 1257, 437 or 850"),
     {0, "files", "LIST",
      "pack the paths listed in LIST, one a line (\"./\" in front allowed), in that order; a "
      "listed folder stands for everything under it"},
     {0, "exclude", "PATTERN",
      "leave out paths that PATTERN matches, as tar does: shell wildcards against the path "
      "below DIR and against every tail of it after a '/' (so against each name); repeatable",
      false, true},
     {0, "exclude-vcs", nullptr,
      "leave out version-control folders and files (.git, .gitignore, .svn, CVS, .hg, ...)"},
     {0, "strict", nullptr, "refuse the pack when there is any warning"}},
    "Packs every file under DIR into an archive that the setup program unpacks, in\n"
    "byte-wise order of the stored names (or in the order of LIST), and writes it to\n"
    "OUT through a temporary file beside OUT that replaces OUT only when everything\n"
    "succeeded; an interrupt (SIGINT, SIGTERM) removes the temporary file. Names are\n"
    "read as UTF-8 and stored in the code page's bytes, which the setup program hands\n"
    "to Windows as they stand: pick the code page of the Windows it installs on. A\n"
    "name the code page cannot hold refuses the pack, and the message names every\n"
    "such name. Modification times are stored as local time (TZ); with\n"
    "SOURCE_DATE_EPOCH set, later ones are stored as that moment, so the same tree\n"
    "gives the same bytes. Warnings, one line each on standard error (the pack goes\n"
    "on unless --strict): no QVTX.EXE at the top of DIR, a stored path too long to\n"
    "install under C:\\Program Files\\Tarnivole\\ (259 characters in all), a\n"
    "time outside 1980 to 2107 (clamped). On a terminal, a progress bar on standard\n"
    "error. Ends with the line \"packed N entries: IN bytes in, OUT bytes out (R%)\",\n"
    "OUT counting the archive alone, followed by the stub's machine and size when\n"
    "there is one.",
    "  0   packed\n"
    "  1   refused or failed (also: --setup where this tvsfx was built without\n"
    "      that machine's stub, a warning with --strict, a SOURCE_DATE_EPOCH that\n"
    "      is not a number of seconds), with one line on standard error; OUT is\n"
    "      untouched\n"
    "  64  bad arguments\n"};

namespace {

// The "refused or failed" status of the exit text; bad arguments go through refuseArguments
// instead.
constexpr int ExitFailed = 1;

// " after the i686 stub of 51200 bytes (built in)", for the summary line.
std::string stubText(const tvpack::PackResult& result, const std::string& source) {
  const std::string machine =
      result.stubMachine.empty() ? "stub (no Windows program)" : result.stubMachine + " stub";
  return " after the " + machine + " of " + std::to_string(result.stubBytes) + " bytes (" + source +
         ")";
}

// SOURCE_DATE_EPOCH as a number of seconds; false when set to anything else.
bool readSourceDateEpoch(std::optional<int64_t>* newest) {
  // When the variable is unset the call succeeds and leaves newest empty, so no time is replaced.
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (text == nullptr) return true;
  char* end = nullptr;
  errno = 0;
  // Base 10 over the whole string: "1700000000" passes, while "", "12x", "-5" and values too large
  // for long long (errno ERANGE) fail.
  const long long seconds = std::strtoll(text, &end, 10);
  if (*text == 0 || *end != 0 || errno != 0 || seconds < 0) return false;
  *newest = seconds;
  return true;
}

bool parseLevel(const std::string& text, int* level) {
  // Only a single digit from MinLevel to MaxLevel is accepted, so "05" is refused even though its
  // value is in range.
  if (text.size() != 1 || text[0] < '0' + tvpack::MinLevel || text[0] > '0' + tvpack::MaxLevel) {
    return false;
  }
  *level = text[0] - '0';
  return true;
}

}  // namespace

int runPackCommand(int argc, char** argv) {
  CommandLine line;
  std::string error;
  // Help is checked only after parsing, so a malformed command line is refused even with --help;
  // the -o check comes after it, so `pack --help` needs no OUT.
  if (!parseCommandLine(PackSpec, argc, argv, line, error)) return refuseArguments(PackSpec, error);
  if (line.has("help")) return printHelp(PackSpec);
  if (!line.has("output")) return refuseArguments(PackSpec, "missing option '--output' (-o OUT)");

  tvpack::PackRequest request;
  request.level = tvpack::DefaultLevel;
  std::string stubSource;  // where the stub came from, for the summary
  // request.level already holds DefaultLevel, which stays when --level is absent.
  if (line.has("level") && !parseLevel(line.value("level"), &request.level)) {
    return refuseArguments(PackSpec, "level '" + line.value("level") + "' is not 1 to 5");
  }
  if (line.has("setup") && line.has("stub")) {
    return refuseArguments(PackSpec, "--setup and --stub exclude each other");
  }
  if (line.has("setup")) {
    // A bare --setup yields an empty value and so the default machine; --setup=x86_64 names its
    // own.
    const std::string machine =
        line.value("setup").empty() ? DefaultSetupMachine : line.value("setup");
    const BuiltInStub* stub = findBuiltInStub(machine);
    if (stub == nullptr) {
      return refuseArguments(PackSpec, "no setup stub for '" + machine + "' (i686 or x86_64)");
    }
    // A size of 0 means this machine has no stub built in; the arguments are valid, so this is
    // failure 1 rather than a usage error.
    if (stub->size == 0) {
      reportFailure(PackSpec,
                    "this tvsfx was built without the " + machine +
                        " setup stub (that needs MinGW-w64 at build time); use --stub EXE");
      return ExitFailed;
    }
    request.stubBytes = tvpack::Bytes(stub->bytes, stub->bytes + stub->size);
    stubSource = "built in";
  }
  // For --stub only the path goes into the request; stubSource keeps it for the summary.
  if (line.has("stub")) {
    request.stub = line.value("stub");
    stubSource = *request.stub;
  }
  const tvcodepage::CodePage* codePage = readCodePage(line, error);
  if (codePage == nullptr) return refuseArguments(PackSpec, error);
  request.codePage = codePage->number;
  if (line.has("files")) request.fileList = line.value("files");
  request.excludes = line.values("exclude");
  if (line.has("exclude-vcs")) {
    // The version-control patterns are appended after the user's own, in the same list.
    for (const char* pattern : tvpack::versionControlPatterns()) {
      request.excludes.push_back(pattern);
    }
  }
  request.strict = line.has("strict");
  // Checked after all arguments, so a bad value gives status 1 and not 64. getenv is called again
  // for the message, and it cannot return null here because readSourceDateEpoch fails only when
  // the variable is set.
  if (!readSourceDateEpoch(&request.newestTime)) {
    reportFailure(PackSpec, std::string("SOURCE_DATE_EPOCH '") + std::getenv("SOURCE_DATE_EPOCH") +
                                "' is not a number of seconds since 1970");
    return ExitFailed;
  }
  request.solid = !line.has("no-solid");
  request.output = line.value("output");
  request.directory = line.operands()[0];

  std::error_code ignored;
  // symlink_status makes a dangling link at OUT count as existing; when the status cannot be read,
  // the ignored error leaves "none", which exists treats as absent.
  if (!line.has("force") &&
      std::filesystem::exists(std::filesystem::symlink_status(request.output, ignored))) {
    reportFailure(PackSpec, request.output + " already exists; use -f to replace it");
    return ExitFailed;
  }

  // Starts with a total of 0; the first progress report supplies the real one.
  ProgressBar bar(0, !line.has("quiet"));
  request.progress = [&bar](const tvpack::PackProgress& progress) {
    // The total is set on every report, because it is known only once packing has begun.
    bar.setTotal(progress.bytesTotal);
    bar.update(progress.bytesDone);
  };
  request.warning = [&bar](const std::string& warning) {
    // The bar is erased before the warning so the two never share a line; the next update draws it
    // again.
    bar.clear();
    reportFailure(PackSpec, "warning: " + warning);
  };
  const tvpack::PackResult result = tvpack::packTree(request);
  // The bar is erased before either the failure line or the summary is printed.
  bar.clear();
  if (!result.ok) {
    reportFailure(PackSpec, result.error);
    return ExitFailed;
  }
  // The ratio is the archive's: the stub is no packed data.
  const uint64_t archiveBytes = result.outputBytes - result.stubBytes;
  // An empty tree (0 bytes in) shows 100% instead of dividing by zero.
  const double ratio = result.inputBytes ? 100.0 * archiveBytes / result.inputBytes : 100.0;
  std::printf("packed %zu %s: %llu bytes in, %llu bytes out (%.1f%%)%s\n", result.entries,
              result.entries == 1 ? "entry" : "entries",
              static_cast<unsigned long long>(result.inputBytes),
              static_cast<unsigned long long>(archiveBytes), ratio,
              result.stubBytes == 0 ? "" : stubText(result, stubSource).c_str());
  return 0;
}
