#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string_view>

#include "printable.h"

namespace quilan::netutils {
namespace {

// Up to three digits, as the menu's fields hold them.
constexpr std::size_t kMaxDigits = 3;
// A queue's or a file's name: CUPS names a queue in at most 127 bytes, the menu writes a
// file name of at most 23 (a drive and 21); more is no name the menu sends, and would only be
// repeated.
constexpr std::size_t kMaxTargetBytes = 255;

// The target of a command line, or the reason it is none.
std::optional<std::string> target_error(const std::string& target, const char* what,
                                        const char* after) {
  if (target.empty()) return std::string("no ") + what + " named after " + after;
  if (target.size() > kMaxTargetBytes)
    return std::string("the ") + what + " named after " + after + " is longer than " +
           std::to_string(kMaxTargetBytes) + " bytes";
  return std::nullopt;
}

bool number(const std::string& text, int& value) {
  if (text.empty() || text.size() > kMaxDigits ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return true;
}

// A word "name=digits" for any of `names`.
bool number_word(const std::string& word, std::initializer_list<const char*> names, int& value) {
  for (const std::string name : names)
    if (word.starts_with(name + "=")) return number(word.substr(name.size() + 1), value);
  return false;
}

// The option words of a queue line; false, naming the word, for one it never writes.
bool parse_choices(const std::vector<std::string>& words, QueueChoices& c, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "nb" || w == "banner") {
      c.banner = w == "banner";
    } else if (w == "notify" || w == "Nonotify") {
      c.notify = w == "notify";
    } else if (w == "nff") {
      c.form_feed = false;
    } else if (w == "no" && i + 2 < words.size() && words[i + 1] == "form" &&
               words[i + 2] == "feed") {
      c.form_feed = false;
      i += 2;
    } else if (!(number_word(w, {"copies", "c"}, c.copies) && c.copies > 0) &&
               !number_word(w, {"ti"}, c.timeout)) {
      error = "unknown option '" + printable(w) + "'";
      return false;
    }
  }
  return true;
}

// The words joined by single blanks.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

}  // namespace

std::optional<CaptureCommand> parse_capture(const std::vector<std::string>& words,
                                            std::string& error) {
  const std::string first = words.empty() ? "" : words[0];
  CaptureCommand command;
  if (first == "/sh" && words.size() == 1) return command;
  if (first.starts_with("/cr=")) {
    // The file may stand in the same word or, as the menu writes it, in the next ones.
    std::vector<std::string> parts(words.begin() + 1, words.end());
    if (first.size() > 4) parts.insert(parts.begin(), first.substr(4));
    command = {CaptureCommand::Kind::file, joined(parts), {}};
    if (const auto refusal = target_error(command.target, "file", "/cr=")) {
      error = *refusal;
      return std::nullopt;
    }
    return command;
  }
  if (first.starts_with("/q=")) {
    command = {CaptureCommand::Kind::queue, first.substr(3), {}};
    if (const auto refusal = target_error(command.target, "queue", "/q=")) {
      error = *refusal;
      return std::nullopt;
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (!parse_choices(rest, command.choices, error)) return std::nullopt;
    return command;
  }
  error = "expected /q=<queue> [<option>]..., /sh or /cr= <drive>:<file>";
  return std::nullopt;
}

Program capture_program(const char* called_as) {
  const std::string_view path = called_as ? called_as : "";
  const std::string_view name =
      path.substr(path.rfind('/') + 1) == "capture.exe" ? "capture.exe" : "capture";
  return {name,
          QUILAN_VERSION,
          {"",
           "Send your printing to a queue, show where it goes, or capture it into a file",
           "/q=<queue> [<option>]...\n/sh\n/cr= <drive>:<file>",
           1,
           std::numeric_limits<std::size_t>::max(),
           {},
           "/q= makes the queue your default destination. Its option words, as the menu\n"
           "writes them: copies=N or c=N (copies), nb or banner (no banner page, or one),\n"
           "notify or Nonotify (a mail when a job is done, or none); ti=N (a timeout), nff\n"
           "and \"no form feed\" are only recorded, as CUPS has no use for them.\n"
           "/sh shows where printing goes now and why.\n"}};
}

const Program kEndcapProgram = {
    "endcap",
    QUILAN_VERSION,
    {"", "End capturing: printing goes back to the site's default destination"},
};

const Program kPconsoleProgram = {
    "pconsole",
    QUILAN_VERSION,
    {"", "Show your queues and your jobs on this terminal, and cancel your jobs"},
};

UtilityLine read_utility_line(const Program& program, int argc, char** argv) {
  const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  UtilityLine read{read_command_line(program, words), std::nullopt};
  read.answered = answer_before_running(program, read.line, stdout, stderr, printable);
  return read;
}

int refuse_line(const Program& program, const std::string& complaint) {
  return refuse(program, program.own, complaint, stderr, printable);
}

}  // namespace quilan::netutils
