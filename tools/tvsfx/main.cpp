// tvsfx: packs a directory into the setup program's payload and reads any file
// that carries such an archive. `tvsfx --help`, `tvsfx help [COMMAND]` and
// `tvsfx COMMAND --help` print help; `tvsfx --version` the build's version.
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"

namespace {

// Pairs a command's spec, whose name findCommand matches and whose synopsis the overview prints,
// with the function that runs it; run receives argv shifted by one, so its argv[0] is the
// command's name.
struct Command {
  const CommandSpec* spec;
  int (*run)(int, char**);
};

// The overview lists commands in this order, and findCommand takes the first entry whose name
// matches.
const Command Commands[] = {
    {&PackSpec, runPackCommand},
    {&ListSpec, runListCommand},
    {&TestSpec, runTestCommand},
    {&ExtractSpec, runExtractCommand},
};

// An exact, case-sensitive comparison; nullptr for an unknown name, which every caller turns into
// a usage error.
const Command* findCommand(const char* name) {
  for (const Command& command : Commands) {
    if (std::strcmp(name, command.spec->name) == 0) return &command;
  }
  return nullptr;
}

std::string overview() {
  std::string text =
      "usage: tvsfx COMMAND [options] ARGUMENTS\n"
      "       tvsfx help [COMMAND] | --help | --version\n\n"
      "Packs a directory into the payload of the QV Tarnivole setup program and reads\n"
      "any file that carries such an archive.\n\nCommands:\n";
  for (const Command& command : Commands) {
    text += std::string("  tvsfx ") + command.spec->name + " " + command.spec->synopsis + "\n";
  }
  return text +
         "\n'tvsfx help COMMAND' or 'tvsfx COMMAND --help' explains a command's options\n"
         "and exit statuses.\n";
}

// Every usage error goes to standard error followed by the whole overview, and the ExitUsage it
// returns is what the callers return in turn.
int refuse(const std::string& error) {
  std::fprintf(stderr, "tvsfx: %s\n", error.c_str());
  std::fputs(overview().c_str(), stderr);
  return ExitUsage;
}

// tvsfx help [COMMAND]
int runHelp(int argc, char** argv) {
  if (argc == 1) {
    std::fputs(overview().c_str(), stdout);
    return 0;
  }
  // The lookup happens only with exactly one operand; the argc > 2 test comes first, so `tvsfx
  // help pack x` reports "unexpected operand 'x'" rather than an unknown command.
  const Command* command = argc == 2 ? findCommand(argv[1]) : nullptr;
  if (argc > 2) return refuse(std::string("unexpected operand '") + argv[2] + "'");
  if (command == nullptr) return refuse(std::string("unknown command '") + argv[1] + "'");
  return printHelp(*command->spec);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return refuse("missing command");
  const std::string first = argv[1];
  // Runs as a bare `help`: runHelp with argc 1 looks at nothing else, so any further arguments
  // after --help are ignored.
  if (first == "--help" || first == "-h") return runHelp(1, argv + 1);
  // argv is shifted so that runHelp sees "help" as argv[0] and the command's name as argv[1].
  if (first == "help") return runHelp(argc - 1, argv + 1);
  if (first == "--version") {
    if (argc > 2) return refuse(std::string("unexpected operand '") + argv[2] + "'");
    std::printf("tvsfx %s\n", TV_VERSION);
    return 0;
  }
  const Command* command = findCommand(argv[1]);
  if (command != nullptr) return command->run(argc - 1, argv + 1);
  // A word that matches no command and starts with a dash, as `tvsfx -x`, is reported as an
  // option.
  if (first[0] == '-') return refuse("unknown option '" + first + "'");
  return refuse("unknown command '" + first + "'");
}
