// Renders the command descriptions as roff; see man_page.h.
#include "man_page.h"

#include <sstream>

#include "command_table.h"

namespace {

// Text for roff: backslashes escaped, a dash that starts a word as a minus
// (options stay copyable), and no line that roff would take for a request.
std::string roffText(const std::string& text) {
  std::string out;
  // Starts true so that a '.' or apostrophe at the very start of the text is protected too.
  bool lineStart = true;
  // Starts as a blank, so a dash at the very start becomes a minus: "-o" gives "\-o".
  char previous = ' ';
  for (char c : text) {
    // The zero-width "\&" keeps roff from reading the line as a request; the character itself is
    // still written by the branches below.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && (previous == ' ' || previous == '\n' || previous == '[' ||
                            previous == '(' || previous == '-' || previous == '|')) {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
    previous = c;
  }
  return out;
}

std::string optionTag(const OptionSpec& option) {
  std::string tag;
  // A shortName of 0 means no short form, so the tag starts with the long name.
  if (option.shortName != 0) tag += std::string("\\fB\\-") + option.shortName + "\\fR, ";
  tag += std::string("\\fB\\-\\-") + roffText(option.longName) + "\\fR";
  // Checked before valueName: an optional value is attached in brackets, giving
  // "--setup[=MACHINE]".
  if (option.valueOptional) {
    tag += std::string("[=\\fI") + option.valueName + "\\fR]";
  } else if (option.valueName != nullptr) {
    tag += std::string(" \\fI") + option.valueName + "\\fR";
  }
  return tag;
}

// The exit statuses "  N   text" (continued on lines indented further) as an
// indented tagged list; lines without a status form a paragraph after it.
std::string exitStatusList(const std::string& text) {
  std::istringstream lines(text);
  std::string line, out = ".RS\n", after;
  while (std::getline(lines, line)) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const size_t numberEnd = line.find(' ', first);
    // A status line is indented by one to three blanks and has digits up to a blank; "  64  bad
    // arguments" gives first 2 and numberEnd 4, so the item is "64". A continuation line, indented
    // by six, fails first < 4 and goes on as text of the current item.
    const bool statusLine = first > 0 && first < 4 && numberEnd != std::string::npos &&
                            line.find_first_not_of("0123456789", first) == numberEnd;
    if (statusLine) {
      out += ".TP\n.B " + line.substr(first, numberEnd - first) + "\n" +
             roffText(line.substr(line.find_first_not_of(' ', numberEnd))) + "\n";
    } else if (first > 0) {
      out += roffText(line.substr(first)) + "\n";
    } else {
      // Unindented lines are gathered separately and come after .RE as a paragraph of their own.
      after += roffText(line) + "\n";
    }
  }
  out += ".RE\n";
  return after.empty() ? out : out + ".PP\n" + after;
}

std::string commandSection(const CommandSpec& spec) {
  std::string text = std::string(".SS \"tvsfx ") + spec.name + "\"\n" + roffText(spec.description) +
                     "\n.PP\nOptions:\n.RS\n";
  for (const OptionSpec* option : commandOptions(spec)) {
    text += ".TP\n" + optionTag(*option) + "\n" + roffText(option->help) + "\n";
  }
  text += ".RE\n";
  return text + ".PP\nExit status:\n" + exitStatusList(spec.exitStatus);
}

}  // namespace

std::string manPage(const std::string& tail) {
  // TV_VERSION is spliced in as a string literal at compile time.
  std::string page = ".TH TVSFX 1 \"\" \"tvsfx " TV_VERSION
                     "\" \"User Commands\"\n"
                     ".SH NAME\n"
                     "tvsfx \\- make the QV Tarnivole setup program from a directory; list, test "
                     "and extract its archive\n"
                     ".SH SYNOPSIS\n";
  for (const Command& command : tvsfxCommands()) {
    page += std::string(".SY \"tvsfx ") + command.spec->name + "\"\n" +
            roffText(command.spec->synopsis) + "\n.YS\n";
  }
  // help, --help and --version are not in the command table, so their synopses are written here by
  // hand.
  page += ".SY \"tvsfx help\"\n[COMMAND]\n.YS\n.SY tvsfx\n\\-\\-help | \\-\\-version\n.YS\n";
  page += ".SH DESCRIPTION\n" + roffText(ToolSummary) +
          "\n.PP\n\\fBtvsfx help\\fR \\fICOMMAND\\fR or \\fBtvsfx\\fR \\fICOMMAND\\fR "
          "\\fB\\-\\-help\\fR prints what this page says about the command; "
          "\\fBtvsfx \\-\\-version\\fR prints the version.\n"
          ".SH COMMANDS\n";
  for (const Command& command : tvsfxCommands()) page += commandSection(*command.spec);
  // The tail is appended as it stands, without roffText, because it is already roff.
  return page + tail;
}
