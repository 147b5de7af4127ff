// The tvsfx commands in the order the overview and the manual page show them.
#pragma once

#include <span>

#include "command_line.h"

struct Command {
  const CommandSpec* spec;
  int (*run)(int, char**);
};

// What tvsfx is for, one paragraph.
extern const char* const ToolSummary;

std::span<const Command> tvsfxCommands();

// The command called NAME; null when there is none.
const Command* findCommand(const char* name);
