// The table of tvsfx commands; see command_table.h.
#include "command_table.h"

#include <cstring>

#include "commands.h"

namespace {

// tvsfxCommands returns the commands in this order, and findCommand returns the first whose spec
// name matches.
const Command Commands[] = {
    {&PackSpec, runPackCommand},
    {&ListSpec, runListCommand},
    {&TestSpec, runTestCommand},
    {&ExtractSpec, runExtractCommand},
};

}  // namespace

const char* const ToolSummary =
    "Packs a directory into the payload of the QV Tarnivole setup program and reads\n"
    "any file that carries such an archive.";

std::span<const Command> tvsfxCommands() {
  return Commands;
}

// Compares names with strcmp, so name must not be null; returns null when no spec matches.
const Command* findCommand(const char* name) {
  for (const Command& command : Commands) {
    if (std::strcmp(name, command.spec->name) == 0) return &command;
  }
  return nullptr;
}
