// The subcommands of tvsfx. Each parses its own arguments (argv[0] is the
// subcommand's name) with the shared parser and returns the exit status.
#pragma once

#include "command_line.h"

int runListCommand(int argc, char** argv);
int runTestCommand(int argc, char** argv);
int runPackCommand(int argc, char** argv);
int runExtractCommand(int argc, char** argv);

// The commands' descriptions, for `tvsfx help COMMAND`.
extern const CommandSpec ListSpec;
extern const CommandSpec TestSpec;
extern const CommandSpec PackSpec;
extern const CommandSpec ExtractSpec;
