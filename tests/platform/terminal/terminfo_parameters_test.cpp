#include "platform/terminal/terminfo_parameters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

// Last: its capability macros would clash with the names above.
#include <curses.h>
#include <term.h>

namespace quilan {
namespace {

constexpr const char* kTerminals[] = {
    "xterm-256color",        "linux", "screen",    "tmux-256color", "vt100", "vt220", "rxvt",
    "rxvt-unicode-256color", "ansi",  "xterm-mono"};
// Rows, columns, colours and counts, with the edges of their number of digits.
constexpr int kValues[] = {0, 1, 2, 7, 8, 9, 10, 15, 16, 23, 24, 79, 80, 99, 100, 120, 255};

struct Entry {
  std::string name, value;
};

// Every string capability the terminal's entry defines.
std::vector<Entry> strings_of(const char* term) {
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return {};
  std::vector<Entry> entries;
  for (int i = 0; strnames[i] != nullptr; ++i) {
    const char* s = tigetstr(strnames[i]);
    if (s != nullptr && s != reinterpret_cast<const char*>(-1)) entries.push_back({strnames[i], s});
  }
  return entries;
}

std::string library_expansion(const std::string& capability, int p1, int p2) {
  const char* s = tiparm(capability.c_str(), p1, p2, 0, 0, 0, 0, 0, 0, 0);
  return s ? s : "(none)";
}

// Wherever the expander takes a string on, it gives the library's bytes to the byte; and
// it takes on all those that a frame and the end of a run send.
TEST(TerminfoParameters, AgreesWithTheLibraryOnEveryStringOfRealEntries) {
  const std::set<std::string> kSent = {"cup", "hpa", "vpa", "cuf",   "cub",   "cud", "cuu",
                                       "ech", "rep", "csr", "setaf", "setab", "Ss"};
  for (const char* term : kTerminals) {
    SCOPED_TRACE(term);
    const std::vector<Entry> entries = strings_of(term);
    ASSERT_FALSE(entries.empty()) << "no entry";
    int taken = 0;
    for (const Entry& e : entries) {
      SCOPED_TRACE(e.name);
      std::string probe;
      if (!append_parameters(probe, e.value, 1, 2)) {
        EXPECT_EQ(kSent.count(e.name), 0u) << "left to the library: " << e.value;
        EXPECT_EQ(probe, "") << "nothing appended";
        continue;
      }
      ++taken;
      for (const int p1 : kValues)
        for (const int p2 : kValues) {
          std::string ours = "before";
          ASSERT_TRUE(append_parameters(ours, e.value, p1, p2));
          ASSERT_EQ(ours, "before" + library_expansion(e.value, p1, p2))
              << e.value << " with " << p1 << ", " << p2;
        }
    }
    EXPECT_GT(taken, 10);
    del_curterm(cur_term);
  }
}

// Forms that real entries seldom use, against the library.
TEST(TerminfoParameters, AgreesWithTheLibraryOnLessCommonForms) {
  const char* kForms[] = {
      "\x1b[%i%p1%d;%p2%dH",
      "%p1%3d|%p2%03d|%p1%2x|%p2%02X|%p1%o",
      "%p1%{3}%*%p2%{2}%/%+%d %p1%p2%m%d %p1%{0}%/%d",
      "%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%!%d %p1%~%d",
      "%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d%p1%p2%A%d%p1%p2%O%d",
      "%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "%?%p1%t%?%p2%tboth%eone%;%enone%;",
      "%p1%'@'%+%c%%%p2%c",
      "$<5>%p1%d$<2*/>",
  };
  for (const char* form : kForms)
    for (const int p1 : kValues)
      for (const int p2 : {0, 1, 3, 16}) {
        std::string ours;
        ASSERT_TRUE(append_parameters(ours, form, p1, p2)) << form;
        ASSERT_EQ(ours, library_expansion(form, p1, p2)) << form << " with " << p1 << ", " << p2;
      }
}

TEST(TerminfoParameters, LeavesToTheLibraryWhatItDoesNotKnow) {
  for (const char* form : {"%p1%s", "%p1%Pa%ga%d", "%p3%d", "%p1%l%d", "%p1%.3d", "%{12", "%'x",
                           "%p1%q", "trailing %p1%", "%d%d"}) {
    std::string out = "kept";
    EXPECT_FALSE(append_parameters(out, form, 1, 2)) << form;
    EXPECT_EQ(out, "kept") << form;
  }
}

}  // namespace
}  // namespace quilan
