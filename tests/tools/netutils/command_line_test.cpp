/*
 * Splits a line into words, runs parse_capture on them and flattens the result into one string, so
 * that a case compares the whole command or its error at once. Options a line leaves out show
 * their defaults: banner on, notify off, form feed on, one copy and a ti of 0.
 */
#include "tools/netutils/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quilan::netutils {
namespace {

// The words of a line split at blanks, as the menu's command runner splits it.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  // Runs of blanks are lost here, so a file name of several words is joined again with single
  // blanks: K:a and b come back as "K:a b".
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The command of a line in one string, or the error.
std::string parsed(const std::string& line) {
  std::string error;
  const auto c = parse_capture(words(line), error);
  if (!c) return "error: " + error;
  // The value of kind is the index, so these words must stand in the order of its enumerators.
  const char* kinds[] = {"show", "queue", "file"};
  const QueueChoices& o = c->choices;
  return std::string(kinds[static_cast<int>(c->kind)]) + " [" + c->target +
         "] banner=" + std::to_string(o.banner) + " notify=" + std::to_string(o.notify) +
         " ff=" + std::to_string(o.form_feed) + " copies=" + std::to_string(o.copies) +
         " ti=" + std::to_string(o.timeout);
}

// "no form feed" is three words read as one option, which is why "no form" fails at its first
// word. Numbers may have leading zeros, as copies=01 does, but 0 and 1000 copies are refused.
TEST(CaptureCommandLine, ReadsTheLinesTheMenuWrites) {
  const struct {
    const char* line;
    const char* command;
  } cases[] = {
      {"/sh", "show [] banner=1 notify=0 ff=1 copies=1 ti=0"},
      {"/q=LAB7_DOT            nb Nonotify ti=10 nff",
       "queue [LAB7_DOT] banner=0 notify=0 ff=0 copies=1 ti=10"},
      {"/q=LAB7_DOT banner  notify  copies=12 ti=0",
       "queue [LAB7_DOT] banner=1 notify=1 ff=1 copies=12 ti=0"},
      {"/q=LAB7_DOT nb copies=01 ti=010 no form feed",
       "queue [LAB7_DOT] banner=0 notify=0 ff=0 copies=1 ti=10"},
      {"/q=A c=3", "queue [A] banner=1 notify=0 ff=1 copies=3 ti=0"},
      {"/cr= K:test1.scr", "file [K:test1.scr] banner=1 notify=0 ff=1 copies=1 ti=0"},
      {"/cr=K:a  b", "file [K:a b] banner=1 notify=0 ff=1 copies=1 ti=0"},
      {"/q= nb", "error: no queue named after /q="},
      {"/q=A no form", "error: unknown option 'no'"},
      {"/q=A copies=0", "error: unknown option 'copies=0'"},
      {"/q=A copies=1000", "error: unknown option 'copies=1000'"},
      {"/q=A ti=-1", "error: unknown option 'ti=-1'"},
      {"/q=A \x1b[2J", "error: unknown option '?[2J'"},
      {"/sh now", "error: expected /q=<queue> [<option>]..., /sh or /cr= <drive>:<file>"},
      {"/cr=", "error: no file named after /cr="},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.line), c.command) << c.line;
}

TEST(CaptureCommandLine, ANameIsAtMost255Bytes) {
  const std::string name(255, 'n');
  // The bound counts the joined name: in the last case 254 letters, a blank and one more letter
  // make 256 bytes.
  const struct {
    std::string line, command;
  } cases[] = {
      {"/q=" + name, "queue [" + name + "] banner=1 notify=0 ff=1 copies=1 ti=0"},
      {"/q=" + name + "n", "error: the queue named after /q= is longer than 255 bytes"},
      {"/cr= " + name, "file [" + name + "] banner=1 notify=0 ff=1 copies=1 ti=0"},
      {"/cr= " + name.substr(1) + " n",
       "error: the file named after /cr= is longer than 255 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.line), c.command) << c.line;
}

}  // namespace
}  // namespace quilan::netutils
