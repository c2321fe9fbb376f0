// The command line read as GNU programs read theirs, and text made safe for standard error.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal_text.h"

namespace quilan {
namespace {

using Action = CommandLineAnswer::Action;

struct LineCase {
  std::vector<const char*> words;  // after the program's name
  Action action;
  const char* complaint = "";
};

const LineCase kLines[] = {
    {{}, Action::run_menu},
    {{"--"}, Action::run_menu},
    {{"--help"}, Action::print_help},
    {{"--version"}, Action::print_version},
    {{"--he"}, Action::print_help},  // any unambiguous start of a long option
    {{"--v"}, Action::print_version},
    {{"--help", "--bogus"}, Action::print_help},  // the first option decides
    {{"extra", "--version"}, Action::print_version},
    {{"--bogus", "--help"}, Action::refuse, "unrecognized option '--bogus'"},
    {{"--helpme"}, Action::refuse, "unrecognized option '--helpme'"},
    {{"--help=now"}, Action::refuse, "option '--help' doesn't allow an argument"},
    {{"--=x"}, Action::refuse, "unrecognized option '--=x'"},
    {{"-h"}, Action::refuse, "invalid option -- 'h'"},
    {{"-"}, Action::refuse, "extra operand '-'"},
    {{"menu", "more"}, Action::refuse, "extra operand 'menu'"},
    {{"--", "--help"}, Action::refuse, "extra operand '--help'"},
};

TEST(CommandLine, OptionsAndOperands) {
  for (const LineCase& c : kLines) {
    std::vector<const char*> argv = {"quilan3"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    std::string shown;
    for (const char* word : c.words) shown += std::string(word) + " ";
    SCOPED_TRACE(shown);
    const CommandLineAnswer answer = read_command_line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(answer.action, c.action);
    EXPECT_EQ(answer.complaint, c.complaint);
  }
}

TEST(CommandLine, TextsOfTheAnswers) {
  EXPECT_EQ(help_text().rfind("Usage: quilan3 [--help | --version]\n", 0), 0u);
  EXPECT_NE(help_text().find("QUILAN_DRIVE_X"), std::string::npos);
  EXPECT_EQ(version_text(), "quilan3 3.1\n");
  EXPECT_EQ(refusal_text("unrecognized option '--x'"),
            "quilan3: unrecognized option '--x'\n"
            "Usage: quilan3 [--help | --version]\n"
            "Try 'quilan3 --help' for more information.\n");
}

TEST(TerminalText, ControlBytesButTheLineEndAreEscaped) {
  const struct {
    const char *text, *shown;
  } cases[] = {
      {"a\x1b]0;t\a\r\tb\x7f\n", "a\\x1B]0;t\\x07\\x0D\\x09b\\x7F\n"},
      {"caf\xC3\xA9 /srv/k \xE2\x82\xAC \xC4\x80", "caf\xC3\xA9 /srv/k \xE2\x82\xAC \xC4\x80"},
      {"caf\xE9 \xA0\xFF", "caf\xE9 \xA0\xFF"},  // eight-bit characters
      {"/k\x9B"
       "2J",
       "/k\\x9B2J"},  // the eight-bit CSI
      {"/k\xC2\x9B"
       "2J \xC2\x85",
       "/k\\xC2\\x9B2J \\xC2\\x85"},  // CSI and NEL as UTF-8 characters
      {"\xE2\x82", "\xE2\\x82"},      // cut short: the eight-bit control
  };
  for (const auto& c : cases) EXPECT_EQ(shown_on_terminal(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace quilan
