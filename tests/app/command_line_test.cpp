// The menu's command line: --help or --version alone is answered, every other line runs
// the menu.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace quilan
