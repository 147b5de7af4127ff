// The tvsfx option parser and help texts; see command_line.h.
#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// HelpOption is in no spec's options list. findLong and findShort test it before the spec's own
// options, so a spec option named 'h' or "help" can never be matched. commandOptions appends it
// last, so the help always lists it.
const OptionSpec HelpOption = {'h', "help", nullptr, "show this help and exit"};

// Returns the first option whose long name equals name, with help checked first and then the
// spec's order. Returns null when nothing matches, and the caller turns that into "unknown
// option".
const OptionSpec* findLong(const CommandSpec& spec, const std::string& name) {
  if (name == HelpOption.longName) return &HelpOption;
  for (const OptionSpec& option : spec.options) {
    if (name == option.longName) return &option;
  }
  return nullptr;
}

const OptionSpec* findShort(const CommandSpec& spec, char name) {
  if (name == HelpOption.shortName) return &HelpOption;
  for (const OptionSpec& option : spec.options) {
    // A shortName of 0 marks a long-only option, so it is skipped here and never matches as a
    // short flag.
    if (option.shortName != 0 && name == option.shortName) return &option;
  }
  return nullptr;
}

// Always gives the long form, even for an option given as "-o", so every error message names the
// option the same way.
std::string optionName(const OptionSpec& option) {
  return std::string("--") + option.longName;
}

// Reads the options and operands one argument at a time.
class Parser {
 public:
  // Holds references to the caller's values and operands, which must outlive the parser. index_ is
  // shared by run and takeValue: takeValue moves it forward to use the next argument as a value,
  // and run's ++index_ then steps past that value.
  Parser(const CommandSpec& spec, int argc, char** argv,
         std::map<std::string, std::vector<std::string>>& values,
         std::vector<std::string>& operands)
      : spec_(spec), argc_(argc), argv_(argv), values_(values), operands_(operands) {}

  // Sorts each argument once. Given "-q -- -x dir", "-q" goes to shortOptions, "--" ends the
  // options, and "-x" and "dir" become operands. An empty string, a lone "-" and anything not
  // starting with '-' are operands. Stops at the first failure with error set; values stored
  // before it stay in place.
  bool run(std::string& error) {
    bool optionsEnded = false;
    for (index_ = 1; index_ < argc_; ++index_) {
      const std::string argument = argv_[index_];
      // Starts true so that the operand and "--" branches count as successes.
      bool done = true;
      if (optionsEnded || argument.empty() || argument == "-" || argument[0] != '-') {
        operands_.push_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else if (argument.compare(0, 2, "--") == 0) {
        done = longOption(argument.substr(2), error);
      } else {
        done = shortOptions(argument.substr(1), error);
      }
      if (!done) return false;
    }
    return true;
  }

 private:
  // text is what follows "--". The name ends at the first '=', or takes all of text when there is
  // none. "--level=3" stores "3", "--level=" stores an empty string, and "--quiet=1" is refused
  // because a flag takes no value.
  bool longOption(const std::string& text, std::string& error) {
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const OptionSpec* option = findLong(spec_, name);
    if (option == nullptr) {
      error = "unknown option '--" + name + "'";
      return false;
    }
    if (equals != std::string::npos) {
      if (option->valueName == nullptr) {
        error = "option '--" + name + "' takes no value";
        return false;
      }
      return store(*option, text.substr(equals + 1), error);
    }
    // An option whose value may be left out never takes the next argument. "--setup x86_64" stores
    // an empty value and leaves x86_64 as an operand.
    if (option->valueOptional) return store(*option, "", error);
    return takeValue(*option, error);
  }

  // One or more flags together; the last may take a value, attached or next.
  bool shortOptions(const std::string& text, std::string& error) {
    // "-qf" stores q and f. "-oOUT" stores "OUT" for o, and "-qo OUT" takes OUT from the next
    // argument. Once an option that takes a value appears, the rest of the cluster is its value,
    // so "-oq" gives o the value "q". Only valueName decides this, not valueOptional.
    for (size_t i = 0; i < text.size(); ++i) {
      const OptionSpec* option = findShort(spec_, text[i]);
      if (option == nullptr) {
        error = std::string("unknown option '-") + text[i] + "'";
        return false;
      }
      if (option->valueName != nullptr) {
        if (i + 1 < text.size()) return store(*option, text.substr(i + 1), error);
        return takeValue(*option, error);
      }
      if (!store(*option, "", error)) return false;
    }
    return true;
  }

  // A flag stores an empty value. A value option takes the next argument whatever it is, so "-o
  // -q" gives o the value "-q". When no argument is left, the message names the long form and the
  // valueName.
  bool takeValue(const OptionSpec& option, std::string& error) {
    if (option.valueName == nullptr) return store(option, "", error);
    if (index_ + 1 >= argc_) {
      error = "option '" + optionName(option) + "' needs a value (" + option.valueName + ")";
      return false;
    }
    return store(option, argv_[++index_], error);
  }

  // operator[] creates the entry even for an empty value, so that has() sees flags. A flag given
  // twice is kept once without an error. A repeatable option keeps every value in order. A second
  // value for any other option is refused.
  bool store(const OptionSpec& option, const std::string& value, std::string& error) {
    std::vector<std::string>& given = values_[option.longName];
    if (!given.empty() && option.valueName != nullptr && !option.repeatable) {
      error = "option '" + optionName(option) + "' given twice";
      return false;
    }
    if (given.empty() || option.repeatable) given.push_back(value);
    return true;
  }

  const CommandSpec& spec_;
  int argc_;
  char** argv_;
  int index_ = 1;
  std::map<std::string, std::vector<std::string>>& values_;
  std::vector<std::string>& operands_;
};

// Builds the help's left column, e.g. "-q, --quiet", "    --codepage N" or "    --setup[=ARCH]". A
// long-only option gets four spaces, which is the width of "-x, ", so all long names line up.
std::string optionColumn(const OptionSpec& option) {
  std::string text = option.shortName != 0 ? std::string("-") + option.shortName + ", " : "    ";
  text += optionName(option);
  if (option.valueOptional) {
    text += std::string("[=") + option.valueName + "]";
  } else if (option.valueName != nullptr) {
    text += std::string(" ") + option.valueName;
  }
  return text;
}

}  // namespace

// Returns the last value stored; a flag yields an empty string, like the default fallback.
std::string CommandLine::value(const std::string& longName, const std::string& fallback) const {
  const auto found = values_.find(longName);
  return found == values_.end() ? fallback : found->second.back();
}

std::vector<std::string> CommandLine::values(const std::string& longName) const {
  const auto found = values_.find(longName);
  return found == values_.end() ? std::vector<std::string>{} : found->second;
}

// The parser writes straight into line's private members. Help skips only the operand count, not
// option errors, so "-h --bogus" is still refused. With operands {"FILE","DIR"}, a single operand
// gives "missing operand DIR", and three name the third as unexpected.
bool parseCommandLine(const CommandSpec& spec, int argc, char** argv, CommandLine& line,
                      std::string& error) {
  Parser parser(spec, argc, argv, line.values_, line.operands_);
  if (!parser.run(error)) return false;
  if (line.has(HelpOption.longName)) return true;
  const size_t given = line.operands_.size();
  if (given < spec.operands.size()) {
    error = std::string("missing operand ") + spec.operands[given];
    return false;
  }
  if (given > spec.operands.size()) {
    error = "unexpected operand '" + line.operands_[spec.operands.size()] + "'";
    return false;
  }
  return true;
}

// The pointers point into spec.options and HelpOption, so they stay valid only as long as spec
// lives unchanged.
std::vector<const OptionSpec*> commandOptions(const CommandSpec& spec) {
  std::vector<const OptionSpec*> options;
  for (const OptionSpec& option : spec.options) options.push_back(&option);
  options.push_back(&HelpOption);
  return options;
}

std::string usageText(const CommandSpec& spec) {
  return std::string("usage: tvsfx ") + spec.name + " " + spec.synopsis + "\n" + "Try 'tvsfx " +
         spec.name + " --help' for more.\n";
}

// width is the widest left column, and each help text starts two spaces after it. With "
// --codepage N" (16 characters) as the widest, "-q, --quiet" (11) gets 7 spaces, and all help
// texts start at column 20.
std::string helpText(const CommandSpec& spec) {
  std::string text = std::string("usage: tvsfx ") + spec.name + " " + spec.synopsis + "\n\n" +
                     spec.description + "\n\nOptions:\n";
  const std::vector<const OptionSpec*> options = commandOptions(spec);
  size_t width = 0;
  for (const OptionSpec* option : options) width = std::max(width, optionColumn(*option).size());
  for (const OptionSpec* option : options) {
    const std::string column = optionColumn(*option);
    text += "  " + column + std::string(width + 2 - column.size(), ' ') + option->help + "\n";
  }
  // exitStatus is appended exactly as written, so its own final newline ends the text.
  return text + "\nExit status:\n" + spec.exitStatus;
}

int refuseArguments(const CommandSpec& spec, const std::string& error) {
  reportFailure(spec, error);
  std::fputs(usageText(spec).c_str(), stderr);
  return ExitUsage;
}

int printHelp(const CommandSpec& spec) {
  std::fputs(helpText(spec).c_str(), stdout);
  return 0;
}

// Flushing stdout first makes the listing lines already printed come before this error when both
// streams reach the same terminal or file.
void reportFailure(const CommandSpec& spec, const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "tvsfx %s: %s\n", spec.name, text.c_str());
}
