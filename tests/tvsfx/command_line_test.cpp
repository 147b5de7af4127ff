// The option parser every tvsfx command uses: command lines that parse, with
// what they give, and those refused, with the one line that says why.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each option row gives short letter (0 for none), long name, value name (nullptr for a flag),
// description, then whether the value may be left out (setup) and whether the option may repeat
// (exclude). The last two fields are the command's description and the text that follows "Exit
// status:" in help.
const CommandSpec Spec = {"pack",
                          "-o OUT DIR",
                          {"DIR"},
                          {{'o', "output", "OUT", "output"},
                           {'f', "force", nullptr, "force"},
                           {'q', "quiet", nullptr, "quiet"},
                           {0, "level", "N", "level"},
                           {0, "setup", "MACHINE", "setup", true},
                           {0, "exclude", "PATTERN", "exclude", false, true}},
                          "Packs.",
                          "  0 packed\n"};

struct Parsed {
  bool ok;
  std::string error;
  CommandLine line;
};

// "pack" goes first as argv[0], as it would from main. The char pointers point into the strings of
// the by-value vector, which lives until parse returns, so they stay valid for the whole call.
Parsed parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "pack");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Parsed parsed;
  parsed.ok =
      parseCommandLine(Spec, static_cast<int>(argv.size()), argv.data(), parsed.line, parsed.error);
  return parsed;
}

// Covers a separate value, an attached one ("-oa.exe"), long with space or "=", clustered flags, a
// cluster ending in a value option ("-qfo a.exe"), options after the operand, "--" ending options
// so "-dir" is an operand, "-" as an ordinary value and operand, and a repeated flag, which is
// accepted.
TEST(CommandLine, AcceptedFormsGiveTheirValuesAndOperands) {
  const struct {
    std::vector<std::string> arguments;
    std::string output, level, operand;
    bool force, quiet;
  } cases[] = {
      {{"-o", "a.exe", "dir"}, "a.exe", "", "dir", false, false},
      {{"-oa.exe", "dir"}, "a.exe", "", "dir", false, false},
      {{"--output", "a.exe", "--level", "3", "dir"}, "a.exe", "3", "dir", false, false},
      {{"--output=a.exe", "--level=5", "dir"}, "a.exe", "5", "dir", false, false},
      {{"-fq", "-o", "a.exe", "dir"}, "a.exe", "", "dir", true, true},
      {{"-qfo", "a.exe", "dir"}, "a.exe", "", "dir", true, true},
      {{"dir", "-o", "a.exe", "--force"}, "a.exe", "", "dir", true, false},
      {{"-o", "a.exe", "--", "-dir"}, "a.exe", "", "-dir", false, false},
      {{"-o", "-", "-"}, "-", "", "-", false, false},
      {{"-f", "-f", "-o", "x", "dir"}, "x", "", "dir", true, false},
  };
  // An option not given reads as an empty string, as level does in most rows.
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    // ASSERT ends the test at the first refusal, since the checks after it read the parsed line.
    ASSERT_TRUE(parsed.ok) << shown << ": " << parsed.error;
    EXPECT_EQ(parsed.line.value("output"), c.output) << shown;
    EXPECT_EQ(parsed.line.value("level"), c.level) << shown;
    EXPECT_EQ(parsed.line.has("force"), c.force) << shown;
    EXPECT_EQ(parsed.line.has("quiet"), c.quiet) << shown;
    EXPECT_EQ(parsed.line.operands(), std::vector<std::string>{c.operand}) << shown;
  }
}

// An unknown letter inside a cluster is named alone ("-fx" gives '-x'). A missing value is
// reported by long name and value name even when the short "-o" was typed. Empty arguments fail
// only on the operand.
TEST(CommandLine, RefusedFormsNameWhatIsWrong) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--fast", "dir"}, "unknown option '--fast'"},
      {{"-x", "dir"}, "unknown option '-x'"},
      {{"-fx", "dir"}, "unknown option '-x'"},
      {{"dir", "-o"}, "option '--output' needs a value (OUT)"},
      {{"--level"}, "option '--level' needs a value (N)"},
      {{"-o", "a", "-o", "b", "dir"}, "option '--output' given twice"},
      {{"--force=yes", "dir"}, "option '--force' takes no value"},
      {{"-o", "a"}, "missing operand DIR"},
      {{"-o", "a", "dir", "extra"}, "unexpected operand 'extra'"},
      {{}, "missing operand DIR"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.arguments);
    EXPECT_FALSE(parsed.ok) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.arguments);
  }
}

// An option whose value may be left out takes it only after "=": the next
// argument stays an operand, so "--setup DIR" cannot swallow DIR.
TEST(CommandLine, OptionalValueIsTakenOnlyAfterEquals) {
  // "--setup" followed by "-o" or by "dir" takes no value, and "--setup=" gives an empty one.
  const struct {
    std::vector<std::string> arguments;
    std::string setup, operand;
  } cases[] = {
      {{"--setup", "-o", "a", "dir"}, "", "dir"},
      {{"-o", "a", "--setup", "dir"}, "", "dir"},
      {{"--setup=x86_64", "-o", "a", "dir"}, "x86_64", "dir"},
      {{"-o", "a", "--setup=", "dir"}, "", "dir"},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    ASSERT_TRUE(parsed.ok) << shown << ": " << parsed.error;
    EXPECT_TRUE(parsed.line.has("setup")) << shown;
    // The default "none" is not returned while setup is present: a bare "--setup" reads as empty.
    EXPECT_EQ(parsed.line.value("setup", "none"), c.setup) << shown;
    EXPECT_EQ(parsed.line.operands(), std::vector<std::string>{c.operand}) << shown;
  }
  // A bare and an "="-valued setup count as the same option given twice.
  const Parsed twice = parse({"--setup", "--setup=i686", "-o", "a", "dir"});
  EXPECT_FALSE(twice.ok);
  EXPECT_EQ(twice.error, "option '--setup' given twice");
  // "i686" is not the value, so it becomes the DIR operand and "dir" is one too many.
  const Parsed extra = parse({"-o", "a", "--setup", "i686", "dir"});
  EXPECT_FALSE(extra.ok);
  EXPECT_EQ(extra.error, "unexpected operand 'dir'");
}

// values() keeps duplicates and command-line order, e.g. "*.o", ".git", "*.o". has() is false only
// when none was given.
TEST(CommandLine, RepeatableOptionKeepsEveryValueInOrder) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> excludes;
  } cases[] = {
      {{"-o", "a", "dir"}, {}},
      {{"--exclude", "*.o", "-o", "a", "dir"}, {"*.o"}},
      {{"--exclude", "*.o", "-o", "a", "--exclude=.git", "dir", "--exclude", "*.o"},
       {"*.o", ".git", "*.o"}},
  };
  for (const auto& c : cases) {
    const Parsed parsed = parse(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    ASSERT_TRUE(parsed.ok) << shown << ": " << parsed.error;
    EXPECT_EQ(parsed.line.values("exclude"), c.excludes) << shown;
    EXPECT_EQ(parsed.line.has("exclude"), !c.excludes.empty()) << shown;
    EXPECT_EQ(parsed.line.operands(), std::vector<std::string>{"dir"}) << shown;
  }
}

// With help present, parsing succeeds even with no operand or two operands ("a", "b") that would
// otherwise be refused.
TEST(CommandLine, HelpIsTakenWithoutTheOperandsAndExplainsEveryOption) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-h"}, {"--help"}, {"-o", "x", "--help", "a", "b"}}) {
    const Parsed parsed = parse(arguments);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.line.has("help"));
  }
  // Help is listed though Spec does not name it. Long-only options are indented six spaces to line
  // up with "-x, " rows, and a value that may be left out shows as "[=MACHINE]".
  const std::string help = helpText(Spec);
  for (const char* line :
       {"usage: tvsfx pack -o OUT DIR", "  -o, --output OUT", "  -f, --force", "      --level N",
        "      --setup[=MACHINE]", "  -h, --help", "Exit status:\n  0 packed"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line << " not in\n" << help;
  }
}

}  // namespace
