#include "app/command_line.h"

#include <optional>
#include <string_view>
#include <utility>

namespace quilan {
namespace {

using Action = CommandLineAnswer::Action;

struct LongOption {
  std::string_view name;
  Action action;
};
constexpr LongOption kLongOptions[] = {
    {"help", Action::print_help},
    {"version", Action::print_version},
};

constexpr std::string_view kUsageLine = "Usage: quilan3 [--help | --version]\n";

CommandLineAnswer refused(std::string complaint) {
  return {Action::refuse, std::move(complaint)};
}

// "--name", "--name=value" or a start of a name that only one option has.
CommandLineAnswer long_option(std::string_view word) {
  const std::string_view body = word.substr(2);
  const std::string_view name = body.substr(0, body.find('='));
  const LongOption* found = nullptr;
  int matches = 0;
  for (const LongOption& option : kLongOptions) {
    if (name.empty() || !option.name.starts_with(name)) continue;
    found = &option;
    ++matches;
    if (option.name == name) {
      matches = 1;
      break;
    }
  }
  if (matches == 0) return refused("unrecognized option '" + std::string(word) + "'");
  if (matches > 1) return refused("option '" + std::string(word) + "' is ambiguous");
  if (name.size() != body.size())
    return refused("option '--" + std::string(found->name) + "' doesn't allow an argument");
  return {found->action, {}};
}

}  // namespace

CommandLineAnswer read_command_line(int argc, const char* const* argv) {
  // Options count wherever they stand, as GNU programs take them, and the first one
  // decides (--help --bogus helps); the menu takes no operands.
  bool options_ended = false;
  std::optional<std::string_view> operand;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool option = !options_ended && word.size() > 1 && word[0] == '-';
    if (option && word == "--")
      options_ended = true;
    else if (option && word[1] == '-')
      return long_option(word);
    else if (option)
      return refused("invalid option -- '" + std::string(word.substr(1, 1)) + "'");
    else if (!operand)
      operand = word;
  }
  if (operand) return refused("extra operand '" + std::string(*operand) + "'");
  return {Action::run_menu, {}};
}

std::string help_text() {
  return std::string(kUsageLine) +
         "Choose the print queue that your printing goes to, on a full-screen menu of the\n"
         "queues that the site's printer directory lists for your login.\n"
         "\n"
         "      --help     display this help and exit\n"
         "      --version  output version information and exit\n"
         "\n"
         "The printer directory is printer.dbf and queues.dbf in the current directory,\n"
         "else prntr.dbf and queues.dbf in k:\\shared\\prntr. A drive letter X stands for\n"
         "the directory that the variable QUILAN_DRIVE_X names; USER gives the login.\n"
         "The menu needs a terminal of at least 80 columns and 24 rows.\n";
}

std::string version_text() {
  return "quilan3 " QUILAN_VERSION "\n";
}

std::string refusal_text(const std::string& complaint) {
  return "quilan3: " + complaint + "\n" + std::string(kUsageLine) +
         "Try 'quilan3 --help' for more information.\n";
}

}  // namespace quilan
