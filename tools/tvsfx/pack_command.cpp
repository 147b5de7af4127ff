// tvsfx pack [options] -o OUT DIR: packs DIR into an archive (after the stub,
// when given) written atomically to OUT. An existing OUT is replaced only
// with -f.
#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "pack/chain_encoder.h"
#include "pack/tree_packer.h"
#include "progress_bar.h"

const CommandSpec PackSpec = {
    "pack",
    "[-f] [-q] [--stub EXE] [--no-solid] [--level 1..5] [--files LIST] -o OUT DIR",
    {"DIR"},
    {{'o', "output", "OUT", "write the archive to OUT (required)"},
     {'f', "force", nullptr, "replace OUT when it exists (without it an existing OUT is kept)"},
     {'q', "quiet", nullptr, "no progress display"},
     {0, "stub", "EXE", "put the archive after EXE's bytes (at most 131,053 bytes)"},
     {0, "no-solid", nullptr, "pack every file on its own (not solid)"},
     {0, "level", "N", "1 (fastest) to 5 (smallest); default 2"},
     {0, "files", "LIST", "pack the paths listed in LIST, one a line, in that order"}},
    "Packs every file under DIR into an archive that the setup program unpacks, in\n"
    "byte-wise order of the stored names (or in the order of LIST), and writes it to\n"
    "OUT through a temporary file beside OUT that replaces OUT only when everything\n"
    "succeeded; an interrupt (SIGINT, SIGTERM) removes the temporary file. On a\n"
    "terminal, a progress bar on standard error. Ends with the line\n"
    "\"packed N entries: IN bytes in, OUT bytes out (R%)\".",
    "  0   packed\n"
    "  1   refused or failed, with one line on standard error; OUT is untouched\n"
    "  64  bad arguments\n"};

namespace {

constexpr int ExitFailed = 1;

bool parseLevel(const std::string& text, int* level) {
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
  if (!parseCommandLine(PackSpec, argc, argv, line, error)) return refuseArguments(PackSpec, error);
  if (line.has("help")) return printHelp(PackSpec);
  if (!line.has("output")) return refuseArguments(PackSpec, "missing option '--output' (-o OUT)");

  tvpack::PackRequest request;
  request.level = tvpack::DefaultLevel;
  if (line.has("level") && !parseLevel(line.value("level"), &request.level)) {
    return refuseArguments(PackSpec, "level '" + line.value("level") + "' is not 1 to 5");
  }
  if (line.has("stub")) request.stub = line.value("stub");
  if (line.has("files")) request.fileList = line.value("files");
  request.solid = !line.has("no-solid");
  request.output = line.value("output");
  request.directory = line.operands()[0];

  std::error_code ignored;
  if (!line.has("force") &&
      std::filesystem::exists(std::filesystem::symlink_status(request.output, ignored))) {
    reportFailure(PackSpec, request.output + " already exists; use -f to replace it");
    return ExitFailed;
  }

  ProgressBar bar(0, !line.has("quiet"));
  request.progress = [&bar](const tvpack::PackProgress& progress) {
    bar.setTotal(progress.bytesTotal);
    bar.update(progress.bytesDone);
  };
  const tvpack::PackResult result = tvpack::packTree(request);
  bar.clear();
  if (!result.ok) {
    reportFailure(PackSpec, result.error);
    return ExitFailed;
  }
  double ratio = result.inputBytes ? 100.0 * result.outputBytes / result.inputBytes : 100.0;
  std::printf("packed %zu entries: %llu bytes in, %llu bytes out (%.1f%%)\n", result.entries,
              static_cast<unsigned long long>(result.inputBytes),
              static_cast<unsigned long long>(result.outputBytes), ratio);
  return 0;
}
