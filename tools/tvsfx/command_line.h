// The one option parser of the tvsfx commands. Each command describes its
// options and operands in a CommandSpec; parsing, the usage line after a bad
// argument and the help text all come from that description. Every command
// takes -h/--help. Options: "-q", "-qf" (flags together), "-o OUT", "-oOUT",
// "--level 3", "--level=3"; an option whose value may be left out takes it
// only after "=" ("--setup", "--setup=x86_64"); a repeatable one collects
// its values ("--exclude A --exclude B"); "--" ends the options.
#pragma once

#include <map>
#include <string>
#include <vector>

// Exit status for bad arguments (BSD's EX_USAGE).
constexpr int ExitUsage = 64;

struct OptionSpec {
  char shortName;         // 0: long form only
  const char* longName;   // without the dashes; the key of its value
  const char* valueName;  // null: a flag without a value
  const char* help;
  bool valueOptional = false;  // long form only: "--name" alone, or "--name=VALUE"
  bool repeatable = false;     // may be given more than once; every value is kept
};

struct CommandSpec {
  const char* name;
  const char* synopsis;               // the usage line after "tvsfx NAME "
  std::vector<const char*> operands;  // names of the operands, all required
  std::vector<OptionSpec> options;    // -h/--help is added by the parser
  const char* description;            // what the command does, one paragraph
  const char* exitStatus;             // the exit statuses, one per line
};

class CommandLine {
 public:
  bool has(const std::string& longName) const { return values_.count(longName) != 0; }
  // The option's value, or fallback when it was not given.
  std::string value(const std::string& longName, const std::string& fallback = "") const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> values(const std::string& longName) const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend bool parseCommandLine(const CommandSpec&, int, char**, CommandLine&, std::string&);
  std::map<std::string, std::vector<std::string>> values_;
  std::vector<std::string> operands_;
};

// Parses argv[1..argc-1] (argv[0] is the command's name). False with one line
// in error when an option is unknown, lacks its value, is given twice or an
// operand is missing or extra. With -h/--help the operands are not checked.
bool parseCommandLine(const CommandSpec& spec, int argc, char** argv, CommandLine& line,
                      std::string& error);

// The command's options in the order its help shows them, -h/--help last.
std::vector<const OptionSpec*> commandOptions(const CommandSpec& spec);

// "usage: tvsfx NAME SYNOPSIS" and a pointer to the help, for standard error.
std::string usageText(const CommandSpec& spec);

// The whole help of a command: usage, description, options, exit status.
std::string helpText(const CommandSpec& spec);

// Prints "tvsfx NAME: ERROR" and the usage on standard error; returns ExitUsage.
int refuseArguments(const CommandSpec& spec, const std::string& error);

// Prints the command's help on standard output; returns 0.
int printHelp(const CommandSpec& spec);

// Prints "tvsfx NAME: TEXT" on standard error, after what standard output holds.
void reportFailure(const CommandSpec& spec, const std::string& text);
