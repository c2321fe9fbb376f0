/*
 * Turns a program's words into a CommandLine by its declared options and commands, and builds the
 * usage, version and refusal texts from the same declarations. read_command_line makes one Reader
 * pass over the program's own options and, where there are commands, a second over the named
 * command's words, both filling one CommandLine. Once `ask` is no longer `run`, reading stops;
 * answer_before_running then turns it into output and an exit status. The CommandLine points into
 * the Program, which must outlive it.
 */
#include "platform/command_options.h"

#include <algorithm>

namespace quilan {
namespace {

using Ask = CommandLine::Ask;

// The options every command has, after its own.
constexpr Option kStandardOptions[] = {
    {"help", "", "display this help and exit", "", -1, 'h'},
    {"version", "", "output version information and exit"},
};

// The text that stands for the value in the usage also decides this: an option declared without
// one is a plain flag.
bool takes_value(const Option& option) {
  return !option.value.empty();
}

std::string quoted(std::string_view word) {
  std::string out = "'";
  out.append(word).append("'");
  return out;
}

// The command's own options, then the standard ones.
std::vector<const Option*> options_of(const Command& command) {
  // The pointers lead into the command's own options, so the list must not outlive them. Own
  // options come first, so on an equal name or letter they win over the standard ones.
  std::vector<const Option*> all;
  for (const Option& option : command.options) all.push_back(&option);
  for (const Option& option : kStandardOptions) all.push_back(&option);
  return all;
}

// Reads one command's words from `at` on, into `line`; a command with commands of its own
// stops at its first operand, which names one. False when the line is answered already.
class Reader {
 public:
  Reader(std::span<const std::string> words, CommandLine& line) : words_(words), line_(line) {}

  bool read(const Command& command, std::size_t& at, bool stop_at_operand) {
    // Set before any word is read, so that help or a refusal speaks of the command whose words
    // were being read.
    line_.command = &command;
    const std::vector<const Option*> options = options_of(command);
    // Each pass starts afresh: a "--" before the command's name does not end the options of the
    // command itself.
    bool options_ended = false;
    for (; at < words_.size(); ++at) {
      const std::string& word = words_[at];
      // A lone "-" is an operand, hence the length test.
      const bool option = !options_ended && word.size() > 1 && word[0] == '-';
      if (option && word == "--") {
        options_ended = true;
      } else if (option && word[1] == '-') {
        if (!long_option(options, at)) return false;
      } else if (option) {
        if (!letters(options, word)) return false;
      } else if (stop_at_operand) {
        // `at` stays on this operand, where the caller reads the command's name.
        return true;
      } else {
        line_.operands.push_back(word);
      }
    }
    return true;
  }

  // Marks the line refused with its complaint; false, so that the reading stops.
  bool refuse(std::string complaint) {
    line_.ask = Ask::refused;
    line_.complaint = std::move(complaint);
    return false;
  }

 private:
  // "--name", "--name=value", "--name value", or a start of a name that only one has.
  bool long_option(const std::vector<const Option*>& options, std::size_t& at) {
    const std::string& word = words_[at];
    const std::size_t equals = word.find('=');
    // Without '=', `equals` is npos and the huge count is cut to the word's end. For "--size=5",
    // `equals` is 6 and the 4 characters "size" remain.
    const std::string_view typed = std::string_view(word).substr(2, equals - 2);
    std::vector<const Option*> found;
    for (const Option* option : options) {
      if (typed.empty() || !option->name.starts_with(typed)) continue;
      // A full name wins over longer ones that start with it: with "all" and "all-files" declared,
      // "--all" is not ambiguous.
      if (option->name == typed) {
        found = {option};
        break;
      }
      found.push_back(option);
    }
    if (found.empty()) return refuse("unrecognized option " + quoted(word));
    if (found.size() > 1) {
      std::string complaint =
          "option " + quoted(word.substr(0, equals)) + " is ambiguous; possibilities:";
      for (const Option* option : found) complaint += " '--" + std::string(option->name) + "'";
      return refuse(complaint);
    }
    const Option& option = *found[0];
    if (!takes_value(option)) {
      if (equals != std::string::npos)
        return refuse("option '--" + std::string(option.name) + "' doesn't allow an argument");
      return given(option, "");
    }
    // Only the first '=' divides the word, so "--name=a=b" gives the value "a=b".
    if (equals != std::string::npos) return valued(option, word.substr(equals + 1));
    if (at + 1 >= words_.size()) return valued(option, "");
    // The next word is the value even if it begins with '-'. Moving `at`, which is the loop index
    // of read, keeps that word from being read again.
    return valued(option, words_[++at]);
  }

  // "-h", or several one-letter options in one word.
  bool letters(const std::vector<const Option*>& options, const std::string& word) {
    // Letters are taken from left to right, each recorded with an empty value, so those before an
    // unknown letter are already in the line when it is refused.
    for (const char letter : std::string_view(word).substr(1)) {
      const auto found = std::find_if(options.begin(), options.end(),
                                      [&](const Option* o) { return o->letter == letter; });
      if (found == options.end())
        return refuse("invalid option -- " + quoted(std::string_view(&letter, 1)));
      if (!given(**found, "")) return false;
    }
    return true;
  }

  // An option with its value checked against what it needs.
  bool valued(const Option& option, const std::string& value) {
    const std::string needs = "--" + std::string(option.name) + " needs " +
                              std::string(option.needs.empty() ? "a value" : option.needs);
    // This has to come before the range check, because `within` finds no wrong digit in an empty
    // text and would accept it.
    if (value.empty()) return refuse(needs);
    // A negative `most` means the value is free text and is not checked as a number.
    if (option.most >= 0 && !within(value, option.most))
      return refuse(needs + " from 0 to " + std::to_string(option.most) + ", not " + quoted(value));
    return given(option, value);
  }

  // Whether `text` is a whole number from 0 to `most`.
  static bool within(const std::string& text, int most) {
    long long number = 0;
    for (const char digit : text) {
      if (digit < '0' || digit > '9') return false;
      number = number * 10 + (digit - '0');
      // Stopping at the first excess keeps `number` from overflowing however long the text is.
      // With `most` 255, "256" goes 2, 25, 256 and fails at the last digit; "007" passes.
      if (number > most) return false;
    }
    return true;
  }

  // Takes an option given; --help and --version answer the line instead (false: stop reading).
  bool given(const Option& option, const std::string& value) {
    // Compared by address, not by name, so a command's own option called "help" is recorded like
    // any other. The two indexes rely on the order of kStandardOptions.
    if (&option == &kStandardOptions[0]) line_.ask = Ask::help;
    if (&option == &kStandardOptions[1]) line_.ask = Ask::version;
    if (line_.ask != Ask::run) return false;
    // A repeated option is added again, not replaced; CommandLine::value picks among them.
    line_.options.emplace_back(option.name, value);
    return true;
  }

  std::span<const std::string> words_;
  CommandLine& line_;
};

// The command that `word` names, if any.
const Command* command_named(const Program& program, std::string_view word) {
  // Commands need their full name, unlike long options, which may be shortened.
  for (const Command& command : program.commands)
    if (command.name == word) return &command;
  return nullptr;
}

// The program's name, and the command's after it.
std::string called(const Program& program, const Command& command) {
  std::string name(program.name);
  if (!command.name.empty()) name.append(" ").append(command.name);
  return name;
}

// The lines of the usage's synopsis for one command, without their lead.
std::vector<std::string> synopsis(const Program& program, const Command& command) {
  const std::string start =
      called(program, command) + (command.options.empty() ? "" : " [OPTION]...");
  if (command.operands.empty())
    return {start + (command.options.empty() ? " [--help | --version]" : "")};
  std::vector<std::string> lines;
  // `operands` holds one form per line, and each gives a synopsis line of its own.
  std::string_view forms = command.operands;
  while (!forms.empty()) {
    const std::size_t end = std::min(forms.find('\n'), forms.size());
    lines.push_back(start + " " + std::string(forms.substr(0, end)));
    // The limit keeps remove_prefix within the text on the last form, which has no newline after
    // it: for "A\nB", the second turn has `end` 1 and removes 1, not 2.
    forms.remove_prefix(std::min(end + 1, forms.size()));
  }
  return lines;
}

// Rows of a name and what it is for, the second column lined up.
std::string two_columns(const std::vector<std::pair<std::string, std::string_view>>& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  std::string out;
  // Each name is filled up to the widest and two blanks more: with a widest of 10, a name of 4
  // gets 8 blanks.
  for (const auto& [name, purpose] : rows)
    out += name + std::string(width - name.size() + 2, ' ') + std::string(purpose) + "\n";
  return out;
}

// The usage's rows of a command's options: the one-letter form, the long name and its value.
std::string option_rows(const Command& command) {
  std::vector<std::pair<std::string, std::string_view>> rows;
  for (const Option* option : options_of(command)) {
    // Both leads are six characters wide, so the long names line up whether or not there is a
    // letter.
    std::string name = option->letter ? std::string("  -") + option->letter + ", " : "      ";
    name.append("--").append(option->name);
    if (takes_value(*option)) name.append("=").append(option->value);
    rows.emplace_back(std::move(name), option->purpose);
  }
  return two_columns(rows);
}

// The usage's rows of the program's commands and what each does.
std::string command_rows(const Program& program) {
  std::vector<std::pair<std::string, std::string_view>> rows;
  for (const Command& command : program.commands)
    rows.emplace_back("  " + std::string(command.name), command.purpose);
  return two_columns(rows);
}

}  // namespace

bool CommandLine::has(std::string_view name) const {
  // A flag counts as given although its recorded value is empty.
  return value(name).has_value();
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
  // Searched from the back, so the last of several equal options decides.
  for (auto given = options.rbegin(); given != options.rend(); ++given)
    if (given->first == name) return given->second;
  return std::nullopt;
}

int CommandLine::number(std::string_view name, int otherwise) const {
  const std::optional<std::string> given = value(name);
  // std::stoi throws on text that is no number or does not fit an int, so this is meant for
  // options whose values were checked against `most`.
  return given ? std::stoi(*given) : otherwise;
}

CommandLine read_command_line(const Program& program, std::span<const std::string> words) {
  CommandLine line;
  Reader reader(words, line);
  std::size_t at = 0;
  const bool has_commands = !program.commands.empty();
  // False means that help, version or a refusal is already set, so neither a missing command nor
  // operand counts may overwrite it.
  if (!reader.read(program.own, at, has_commands)) return line;
  const Command* command = &program.own;
  if (has_commands) {
    // The first pass used up every word without meeting an operand.
    if (at == words.size()) {
      reader.refuse("missing command");
      return line;
    }
    command = command_named(program, words[at]);
    if (!command) {
      reader.refuse(quoted(words[at]) + " is not a command");
      return line;
    }
    // Steps past the command's name first; the options found now join those of the first pass in
    // the same list.
    if (!reader.read(*command, ++at, false)) return line;
  }
  // Reached only by lines still to be run, so "--help" works without the operands. The complaint
  // about extras names the first one over: with `most` 2, that is operands[2].
  if (line.operands.size() < command->least)
    reader.refuse(line.operands.empty() ? "missing operand"
                                        : "missing operand after " + quoted(line.operands.back()));
  else if (line.operands.size() > command->most)
    reader.refuse("extra operand " + quoted(line.operands[command->most]));
  return line;
}

std::string usage_text(const Program& program, const Command& command) {
  // Tested by address: a copy of program.own would get the usage of a single command.
  const bool whole_program = &command == &program.own && !program.commands.empty();
  std::vector<std::string> lines;
  if (whole_program) {
    for (const Command& each : program.commands)
      for (std::string& line : synopsis(program, each)) lines.push_back(std::move(line));
    lines.push_back(std::string(program.name) + " --help | --version");
  } else {
    lines = synopsis(program, command);
  }
  std::string out;
  // Both leads are seven characters wide, which keeps the synopsis lines aligned.
  for (const std::string& line : lines) out += (out.empty() ? "Usage: " : "  or:  ") + line + "\n";
  // The full stop is added here, so `purpose` is declared without one; `notes` goes out as it
  // stands and brings its own line ends.
  out += std::string(command.purpose) + ".\n";
  if (whole_program) out += "\nCommands:\n" + command_rows(program);
  out += "\nOptions:\n" + option_rows(command);
  if (!command.notes.empty()) out += "\n" + std::string(command.notes);
  if (whole_program)
    out += "\nThe usage of one command: " + std::string(program.name) + " COMMAND --help\n";
  return out;
}

std::string version_text(const Program& program) {
  return std::string(program.name) + " " + std::string(program.version) + "\n";
}

std::string refusal_text(const Program& program, const Command& command,
                         std::string_view complaint) {
  std::string named(program.name);
  if (!command.name.empty()) named += ": " + std::string(command.name);
  return named + ": " + std::string(complaint) + "\nTry '" + called(program, command) +
         " --help' for more information.\n";
}

std::optional<int> answer_before_running(const Program& program, const CommandLine& line,
                                         std::FILE* out, std::FILE* err, ShownSafely shown) {
  std::string answer;
  switch (line.ask) {
    case Ask::run:
      // No status means that the caller should go on and run the command.
      return std::nullopt;
    case Ask::refused:
      return refuse(program, *line.command, line.complaint, err, shown);
    case Ask::help:
      answer = usage_text(program, *line.command);
      break;
    case Ask::version:
      answer = version_text(program);
      break;
  }
  std::fputs(answer.c_str(), out);
  // Output may sit in the buffer until the flush, so a full disk can show only here; ferror also
  // catches a write that failed earlier.
  if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
  std::fprintf(err, "%s: write error\n", std::string(program.name).c_str());
  return 1;
}

int refuse(const Program& program, const Command& command, std::string_view complaint,
           std::FILE* err, ShownSafely shown) {
  // Only the complaint goes through `shown`, since it can quote words the user typed; the names
  // around it come from the declarations.
  std::fputs(refusal_text(program, command, shown(complaint)).c_str(), err);
  return kUsageStatus;
}

}  // namespace quilan
