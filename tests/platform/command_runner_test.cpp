#include "platform/command_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::TempDir;

const std::string kProbe = std::string(QUILAN_SOURCE_DIR) + "/tests/platform/child_probe.sh";

struct Outcome {
  int status;
  std::string out, err;
};

// Runs a line with the children's standard output and error going to files.
Outcome run(const std::string& line) {
  TempDir dir;
  std::fflush(nullptr);
  const int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  const int status = run_command_line(line.c_str());
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  for (int fd : {out, err, saved_out, saved_err}) close(fd);
  return {status, dir.read("out"), dir.read("err")};
}

TEST(CommandRunner, StatusOfTheChild) {
  const struct {
    std::string line;
    int status;
  } cases[] = {
      {"true", 0},
      {"false", 1},
      {"sh " + kProbe + " exit 7", 7},
      {"sh " + kProbe + " signal TERM", 128 + SIGTERM},
      {"sh " + kProbe + " signal KILL", 128 + SIGKILL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(c.line).status, c.status);
  }
}

// The words reach the program as they stand: blanks separate them, and nothing else in
// the line means anything.
TEST(CommandRunner, WordsAtBlanksWithNoShellCharacters) {
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"printf [%s] a b", "[a][b]"},
      {"  printf   [%s]  a   b  ", "[a][b]"},
      {"printf [%s] a;echo b|cat&&x>f <g", "[a;echo][b|cat&&x>f][<g]"},
      {"printf [%s] $(id) `id` $HOME '*' \"q\" \\", "[$(id)][`id`][$HOME]['*'][\"q\"][\\]"},
      {"printf [%s] a\tb", "[a\tb]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome o = run(c.line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
}

TEST(CommandRunner, ProgramThatCannotRun) {
  TempDir dir;
  dir.write("not-executable", "#!/bin/sh\n");
  const struct {
    std::string line, name;
  } cases[] = {
      {"no-such-utility /q=X nb", "no-such-utility"},
      {(dir / "not-executable").string() + " a", (dir / "not-executable").string()},
      {dir.path().string(), dir.path().string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome o = run(c.line);
    EXPECT_EQ(o.status, 127);
    EXPECT_EQ(o.err, c.name + ": command not found\n");
    EXPECT_EQ(o.out, "");
  }
}

TEST(CommandRunner, AnEmptyLineRunsNothing) {
  EXPECT_EQ(run("   ").status, 0);
}

// Signals the menu ignores or blocks while it runs are the child's own again: it starts
// with the default actions and nothing blocked.
TEST(CommandRunner, ChildStartsWithDefaultSignals) {
  struct sigaction ignore {
  }, old_int{}, old_quit{}, old_tstp{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  sigaction(SIGTSTP, &ignore, &old_tstp);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGINT);
  sigprocmask(SIG_BLOCK, &blocked, &old_mask);

  const Outcome o = run("grep -E ^Sig(Ign|Blk): /proc/self/status");

  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGTSTP, &old_tstp, nullptr);

  ASSERT_EQ(o.status, 0) << o.err;
  std::istringstream lines(o.out);
  std::string label, mask;
  while (lines >> label >> mask) {
    SCOPED_TRACE(label + " " + mask);
    const unsigned long long bits = std::stoull(mask, nullptr, 16);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) EXPECT_EQ(bits & (1ULL << (sig - 1)), 0u) << sig;
    if (label == "SigBlk:") {
      EXPECT_EQ(bits, 0u);
    }
  }
}

}  // namespace
}  // namespace quilan
