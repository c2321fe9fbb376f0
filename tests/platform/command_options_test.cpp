// Command lines read from a table of options, as GNU programs read theirs, and the usage
// made from the same table.
#include "platform/command_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quilan {
namespace {

using Ask = CommandLine::Ask;

// An empty second field makes the option a plain switch, refused with any equals sign; otherwise
// it names the value in the usage. The fourth text completes the complaint "needs ...", and the
// last number is the greatest value accepted: 3600 passes in the tests below and 3601 is refused.
constexpr Option kBuildOptions[] = {
    {"drive-layout", "", "lay the tables out as drive K:"},
    {"lock-wait", "SECONDS", "wait at most SECONDS for another build", "a number of seconds", 3600},
};
// "queue" is the start of "queues": a whole name is never ambiguous.
constexpr Option kDumpOptions[] = {
    {"queue", "NAME", "only the rows of queue NAME", "a queue's name"},
    {"queues", "", "only queues.dbf"},
    {"raw", "", "the bytes as they are"},
    {"rows", "N", "at most N rows", "a number of rows", 99},
};
// The two numbers are the least and the most operands: build takes 2 or 3, so a fourth is an extra
// one, while dump also runs with none.
constexpr Command kCommands[] = {
    {"build", "Write the tables", "PRINTERS QUEUES [DIR]", 2, 3, kBuildOptions,
     "PRINTERS has lines login,queue.\n"},
    {"dump", "Write the rows", "[DIR]", 0, 1, kDumpOptions},
};
// The part with the empty name is the program's own command, which stands in while no command has
// been named, as with --help alone.
constexpr Program kTool = {"tool", "3.1", {"", "Work on the tables"}, kCommands};
// The newline in the operands makes a second form in the usage, "plain /x"; the count of 1 to 9 is
// given apart from that text.
constexpr Program kPlain = {"plain", "1.0", {"", "Take files", "FILE...\n/x", 1, 9}};

// The line read, in one string: what it asks, the command, then the options and the
// operands of a run, or the complaint of a refusal.
std::string read(const Program& program, const std::vector<std::string>& words) {
  const CommandLine line = read_command_line(program, words);
  // The order must match the enumerators of Ask, whose value is the index.
  const char* asks[] = {"run", "help", "version", "refused"};
  std::string out = asks[static_cast<int>(line.ask)];
  out += " " + (line.command->name.empty() ? std::string("-") : std::string(line.command->name));
  if (line.ask == Ask::refused) return out + ": " + line.complaint;
  // Names come out whole and in the order typed: "--lock 7 --d" gives " --lock-wait=7
  // --drive-layout". An empty value drops the equals sign, so a switch shows its name alone.
  for (const auto& [name, value] : line.options)
    out += " --" + std::string(name) + (value.empty() ? "" : "=" + value);
  // Operands read before a request for help or the version are left out: "dump a b --version"
  // gives just "version dump".
  if (line.ask != Ask::run) return out;
  out += " |";
  for (const std::string& operand : line.operands) out += " " + operand;
  return out;
}

struct LineCase {
  std::vector<std::string> words;
  const char* read;
};

// Each case's words read by `program`, against the line it should give.
void expect_read(const Program& program, std::span<const LineCase> cases) {
  for (const LineCase& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += word + " ";
    EXPECT_EQ(read(program, c.words), c.read) << shown;
  }
}

// Options and operands mix freely until "--", which makes operands of the words after it; put
// before the command, it still lets build be taken as the command. An option with a value takes
// the next word whatever it is, so "--queue --raw" leaves raw unset. Only the first equals sign
// splits a word: "--queue=a=b" gives "a=b".
TEST(CommandOptions, ReadsLongOptionsOperandsAndTheirEnd) {
  const LineCase cases[] = {
      {{"build", "a", "b"}, "run build | a b"},
      {{"build", "--lock-wait=5", "a", "b"}, "run build --lock-wait=5 | a b"},
      {{"build", "--lock-wait", "5", "a", "b"}, "run build --lock-wait=5 | a b"},
      {{"build", "a", "--lock", "7", "b", "--d", "c"},  // a start of a name, anywhere
       "run build --lock-wait=7 --drive-layout | a b c"},
      {{"build", "--lock-wait=3600", "a", "b"}, "run build --lock-wait=3600 | a b"},
      {{"build", "--lock-wait=0", "a", "b"}, "run build --lock-wait=0 | a b"},
      {{"build", "a", "--", "--drive-layout", "-"}, "run build | a --drive-layout -"},
      {{"--", "build", "a", "b"}, "run build | a b"},
      {{"dump", "--queue", "--raw"}, "run dump --queue=--raw |"},  // a value may start with -
      {{"dump", "--queue=Q", "--queues", "--ro", "9"}, "run dump --queue=Q --queues --rows=9 |"},
      {{"dump", "-"}, "run dump | -"},
      {{"dump", "--queue=a=b"}, "run dump --queue=a=b |"},
  };
  expect_read(kTool, cases);
}

// Reading stops at the first request, so "--help --bogus" is answered but "--bogus --help" is
// refused. Operands are not counted then: "build --help" lacks both of its operands and still gets
// its help. Short letters are read one by one, so "-hx" answers at h before x matters.
TEST(CommandOptions, HelpAndVersionAnswerAsTheyComeFirst) {
  const LineCase cases[] = {
      {{"--help"}, "help -"},
      {{"-h"}, "help -"},
      {{"--he"}, "help -"},
      {{"--version"}, "version -"},
      {{"--v"}, "version -"},
      {{"--help", "--bogus"}, "help -"},
      {{"--help", "build"}, "help -"},
      {{"build", "--help"}, "help build"},
      {{"build", "--lock-wait=1", "-h", "--bogus"}, "help build --lock-wait=1"},
      {{"dump", "a", "b", "--version"}, "version dump"},
      {{"dump", "-hx"}, "help dump"},
      {{"dump", "--", "--help"}, "run dump | --help"},
      {{"--bogus", "--help"}, "refused -: unrecognized option '--bogus'"},
  };
  expect_read(kTool, cases);
}

// An option waiting for its value swallows an operand, so "--lock-wait a b" complains of 'a' and
// not of a missing operand. An ambiguous start is refused even where one candidate alone takes a
// value: "--r=1" fits both raw and rows. The long run of nines exceeds a 64-bit integer and must
// be refused, not wrapped into the range.
TEST(CommandOptions, ARefusalNamesWhatIsWrong) {
  // Options belong to one command: --lock-wait is known after build, but not before it or after
  // dump. A value refused under a shortened name is reported under the full one, "--dr=" as
  // '--drive-layout', while an unrecognized long option is quoted as typed, its value included.
  const LineCase cases[] = {
      {{}, "refused -: missing command"},
      {{"frob", "--help"}, "refused -: 'frob' is not a command"},
      {{"--lock-wait=5", "build"}, "refused -: unrecognized option '--lock-wait=5'"},
      {{"build"}, "refused build: missing operand"},
      {{"build", "a"}, "refused build: missing operand after 'a'"},
      {{"build", "a", "b", "c", "d"}, "refused build: extra operand 'd'"},
      {{"build", "a", "b", "--lock-wait"}, "refused build: --lock-wait needs a number of seconds"},
      {{"build", "--lock-wait=", "a", "b"}, "refused build: --lock-wait needs a number of seconds"},
      {{"build", "--lock-wait", "a", "b"},
       "refused build: --lock-wait needs a number of seconds from 0 to 3600, not 'a'"},
      {{"build", "--lock-wait=3601", "a", "b"},
       "refused build: --lock-wait needs a number of seconds from 0 to 3600, not '3601'"},
      {{"build", "--lock-wait=99999999999999999999999", "a", "b"},
       "refused build: --lock-wait needs a number of seconds from 0 to 3600, not "
       "'99999999999999999999999'"},
      {{"build", "--lock-wait=-1", "a", "b"},
       "refused build: --lock-wait needs a number of seconds from 0 to 3600, not '-1'"},
      {{"build", "--drive-layout=yes", "a", "b"},
       "refused build: option '--drive-layout' doesn't allow an argument"},
      {{"build", "--dr=", "a", "b"},
       "refused build: option '--drive-layout' doesn't allow an argument"},
      {{"dump", "--queue="}, "refused dump: --queue needs a queue's name"},
      {{"dump", "--r"}, "refused dump: option '--r' is ambiguous; possibilities: '--raw' '--rows'"},
      {{"dump", "--r=1"},
       "refused dump: option '--r' is ambiguous; possibilities: '--raw' '--rows'"},
      {{"dump", "--queu"},
       "refused dump: option '--queu' is ambiguous; possibilities: '--queue' '--queues'"},
      {{"dump", "--bogus"}, "refused dump: unrecognized option '--bogus'"},
      {{"dump", "--lock-wait=1"}, "refused dump: unrecognized option '--lock-wait=1'"},
      {{"dump", "--=x"}, "refused dump: unrecognized option '--=x'"},
      {{"dump", "-x"}, "refused dump: invalid option -- 'x'"},
      {{"dump", "-xh"}, "refused dump: invalid option -- 'x'"},
  };
  expect_read(kTool, cases);
}

TEST(CommandOptions, AProgramWithoutCommandsTakesItsOperands) {
  // With no table of commands the first word is already an operand and is not looked up.
  EXPECT_EQ(read(kPlain, {"a", "--", "-b"}), "run - | a -b");
  EXPECT_EQ(read(kPlain, {}), "refused -: missing operand");
  EXPECT_EQ(read(kPlain, {"-h"}), "help -");
  EXPECT_EQ(read(kPlain, std::vector<std::string>(10, "f")), "refused -: extra operand 'f'");
}

// An option given as a switch has an empty value and one not given has nullopt, so a caller must
// test for nullopt, or use has, and not for emptiness.
TEST(CommandOptions, TheValuesGiven) {
  const CommandLine line =
      read_command_line(kTool, std::vector<std::string>{"dump", "--ro=3", "--raw", "--rows", "7"});
  EXPECT_TRUE(line.has("raw"));
  EXPECT_FALSE(line.has("queues"));
  EXPECT_EQ(line.value("rows"), "7");  // the last one given
  EXPECT_EQ(line.value("raw"), "");
  EXPECT_EQ(line.value("queue"), std::nullopt);
  // The second argument counts only when the option is absent: rows gives its last value, 7, and
  // queue gives the 1.
  EXPECT_EQ(line.number("rows", 1), 7);
  EXPECT_EQ(line.number("queue", 1), 1);
}

TEST(CommandOptions, TheUsageComesFromTheTable) {
  // The help texts start two blanks past the widest option: --lock-wait=SECONDS is 19 characters
  // after an indent of 6, so they begin after 27. The help and version rows, which are not in the
  // table, are padded to the same column.
  EXPECT_EQ(usage_text(kTool, kCommands[0]),
            "Usage: tool build [OPTION]... PRINTERS QUEUES [DIR]\n"
            "Write the tables.\n"
            "\n"
            "Options:\n"
            "      --drive-layout       lay the tables out as drive K:\n"
            "      --lock-wait=SECONDS  wait at most SECONDS for another build\n"
            "  -h, --help               display this help and exit\n"
            "      --version            output version information and exit\n"
            "\n"
            "PRINTERS has lines login,queue.\n");
  // Each command adds a usage form of its own, and "  or:  " is as wide as "Usage: " to keep them
  // aligned.
  EXPECT_EQ(usage_text(kTool, kTool.own),
            "Usage: tool build [OPTION]... PRINTERS QUEUES [DIR]\n"
            "  or:  tool dump [OPTION]... [DIR]\n"
            "  or:  tool --help | --version\n"
            "Work on the tables.\n"
            "\n"
            "Commands:\n"
            "  build  Write the tables\n"
            "  dump   Write the rows\n"
            "\n"
            "Options:\n"
            "  -h, --help     display this help and exit\n"
            "      --version  output version information and exit\n"
            "\n"
            "The usage of one command: tool COMMAND --help\n");
  // With no options from a table the widest is --version, 9 characters after the indent of 6, so
  // these texts begin after 17.
  const std::string kStandardRows =
      "Options:\n"
      "  -h, --help     display this help and exit\n"
      "      --version  output version information and exit\n";
  EXPECT_EQ(usage_text(kPlain, kPlain.own),
            "Usage: plain FILE...\n  or:  plain /x\nTake files.\n\n" + kStandardRows);
  // With neither commands nor operands, the usage line has only the two standard options to show.
  constexpr Program kBare = {"bare", "2", {"", "Do it"}};
  EXPECT_EQ(usage_text(kBare, kBare.own),
            "Usage: bare [--help | --version]\nDo it.\n\n" + kStandardRows);
  EXPECT_EQ(version_text(kTool), "tool 3.1\n");
}

TEST(CommandOptions, ARefusalPointsToTheHelpOfItsCommand) {
  // The command's name goes into both the prefix and the hint; the program's own command has an
  // empty name, and both leave it out.
  EXPECT_EQ(refusal_text(kTool, kCommands[0], "--lock-wait needs a number of seconds"),
            "tool: build: --lock-wait needs a number of seconds\n"
            "Try 'tool build --help' for more information.\n");
  EXPECT_EQ(refusal_text(kTool, kTool.own, "missing command"),
            "tool: missing command\nTry 'tool --help' for more information.\n");
}

// What answer_before_running writes on either stream, and its status.
struct Answer {
  // Empty when nothing was answered and the line is to be run.
  std::optional<int> status;
  std::string out, err;
};

// How the test shows a text safely: between angle brackets, to see that it was.
std::string marked(std::string_view text) {
  return "<" + std::string(text) + ">";
}

// kTool's answer to the words, with standard output to memory or, full_output, to /dev/full.
Answer answer(const std::vector<std::string>& words, bool full_output = false) {
  char *out_text = nullptr, *err_text = nullptr;
  std::size_t out_size = 0, err_size = 0;
  // Writes to /dev/full fail for lack of space, which tests an answer that cannot be written;
  // out_text then stays null.
  std::FILE* out =
      full_output ? std::fopen("/dev/full", "w") : open_memstream(&out_text, &out_size);
  std::FILE* err = open_memstream(&err_text, &err_size);
  const CommandLine line = read_command_line(kTool, words);
  Answer a{answer_before_running(kTool, line, out, err, marked), "", ""};
  // Closed before the texts are read, since open_memstream makes its pointer and size valid only
  // at a flush or close.
  std::fclose(out);
  std::fclose(err);
  // A std::string cannot be made from the null pointer that /dev/full leaves.
  if (out_text) a.out = out_text;
  a.err = err_text;
  // The memory streams' buffers outlive them and are the caller's to free; free accepts a null.
  std::free(out_text);
  std::free(err_text);
  return a;
}

TEST(CommandOptions, TheAnswersWritten) {
  const Answer help = answer({"dump", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, usage_text(kTool, kCommands[1]));
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(answer({"--version"}).out, "tool 3.1\n");
  // The escape byte must come out inside the angle brackets, which shows that the complaint went
  // through the function passed in.
  const Answer refused = answer({"dump", "-\x1b"});
  EXPECT_EQ(refused.status, kUsageStatus);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(
      refused.err,
      "tool: dump: <invalid option -- '\x1b'>\nTry 'tool dump --help' for more information.\n");
  const Answer run = answer({"dump"});
  EXPECT_EQ(run.status, std::nullopt);
  EXPECT_EQ(run.out + run.err, "");
  // The short usage fits in the stream's buffer, so the failure shows only at a flush: to give
  // status 1, answer_before_running must flush before it returns.
  const Answer unwritten = answer({"--help"}, true);
  EXPECT_EQ(unwritten.status, 1);
  EXPECT_EQ(unwritten.err, "tool: write error\n");
}

}  // namespace
}  // namespace quilan
