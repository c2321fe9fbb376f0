// The menu's command line: --help or --version alone is answered, every other line runs
// the menu; and text made safe for standard error.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal_text.h"

namespace quilan {
namespace {

using Ask = CommandLine::Ask;

TEST(CommandLine, OnlyHelpOrVersionAloneIsAnswered) {
  const struct {
    std::vector<std::string> words;  // after the program's name
    Ask ask;
  } cases[] = {
      {{}, Ask::run},
      {{"--help"}, Ask::help},
      {{"-h"}, Ask::help},
      {{"--he"}, Ask::help},  // any start of a name that only one option has
      {{"--version"}, Ask::version},
      {{"--v"}, Ask::version},
      {{"x"}, Ask::run},
      {{"--bogus"}, Ask::run},
      {{"--help=now"}, Ask::run},
      {{"-x"}, Ask::run},
      {{"--"}, Ask::run},
      {{"--help", "x"}, Ask::run},
      {{"x", "--version"}, Ask::run},
      {{"--", "--help"}, Ask::run},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += word + " ";
    const CommandLine line = read_menu_command_line(c.words);
    EXPECT_EQ(line.ask, c.ask) << shown;
    EXPECT_EQ(line.command, &kMenuProgram.own) << shown;
  }
}

TEST(CommandLine, TheHelpAndTheVersion) {
  const std::string help = usage_text(kMenuProgram, kMenuProgram.own);
  EXPECT_EQ(help.rfind("Usage: quilan3 [--help | --version]\n", 0), 0u) << help;
  EXPECT_NE(help.find("QUILAN_DRIVE_X"), std::string::npos);
  EXPECT_EQ(version_text(kMenuProgram), "quilan3 3.1\n");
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
