// --codepage N, the one option that every command reading or writing stored
// names takes: pack stores names in that code page, list, test and extract
// read them in it.
#pragma once

#include <string>

#include "codepage/code_page.h"
#include "command_line.h"

// The option as the commands' tables list it; what names do in that code
// page is the command's help text, in help.
OptionSpec codePageOption(const char* help);

// The code page --codepage names, 1252 when it is not given; null, with one
// line in error, for a number without a table.
const tvcodepage::CodePage* readCodePage(const CommandLine& line, std::string& error);
