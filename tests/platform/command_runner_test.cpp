#include "platform/command_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/platform/command_run.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

using test::InDirectory;
using test::Outcome;
using test::plant;
using test::run;
using test::ScopedEnv;
using test::TempDir;

const std::string kProbe = std::string(QUILAN_SOURCE_DIR) + "/tests/platform/child_probe.sh";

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

// As a shell reports them: 127 for nothing to run, 126 and the system's reason for a file
// that is there but is no program; a file without "#!" is never given to a shell.
TEST(CommandRunner, ProgramThatCannotRun) {
  TempDir dir;
  plant(dir, "not-executable", 0644);
  dir.write("no-interpreter-line", "echo planted > made\n");
  chmod((dir / "no-interpreter-line").c_str(), 0755);
  // Names whose control bytes must not reach the terminal in the report.
  plant(dir, "bell\a-tool", 0644);
  dir.write("escape\x1b[2J-script", "echo planted > made\n");
  chmod((dir / "escape\x1b[2J-script").c_str(), 0755);
  InDirectory in_dir(dir.path());
  const std::string at = dir.path().string() + "/";
  const struct {
    std::string line;
    int status;
    std::string err;
  } cases[] = {
      {"no-such-utility /q=X nb", 127, "no-such-utility: command not found\n"},
      {at + "missing a", 127, at + "missing: command not found\n"},
      {at + "not-executable a", 126, at + "not-executable: Permission denied\n"},
      {at + "no-interpreter-line a", 126, at + "no-interpreter-line: Exec format error\n"},
      {dir.path().string(), 126, dir.path().string() + ": Is a directory\n"},
      {at + "bell\a-tool a", 126, at + "bell\\x07-tool: Permission denied\n"},
      {at + "escape\x1b[2J-script", 126, at + "escape\\x1B[2J-script: Exec format error\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome o = run(c.line);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "made"));
  }
}

// The tables hold code page 437; the utility gets its words in the locale's encoding.
TEST(CommandRunner, WordsInTheLocalesEncoding) {
  const struct {
    const char* locale;
    const char* line;
    const char* out;
  } cases[] = {
      {"C.UTF-8", "printf [%s] r\x82sum\x82.txt /q=Caf\x82", "[résumé.txt][/q=Café]"},
      {"C.UTF-8", "printf [%s] \xc9\xcd\xbb \x9c \xff", "[╔═╗][£][\u00a0]"},
      {"C", "printf [%s] r\x82sum\x82.txt", "[r?sum?.txt]"},
      {"no_SUCH.locale", "printf [%s] \x82", "[?]"},
      {"C", "printf [%s] plain~ASCII", "[plain~ASCII]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.out);
    ScopedEnv all("LC_ALL", c.locale);
    const Outcome o = run(c.line);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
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

void pass_term_to_command(int) {
  if (const pid_t child = running_command(); child > 0) kill(child, SIGTERM);
}

// A signal handler finds the command's process while it runs, and none afterwards.
TEST(CommandRunner, TheRunningCommandIsKnownToSignalHandlers) {
  struct sigaction pass {
  }, old{};
  pass.sa_handler = pass_term_to_command;
  sigaction(SIGUSR1, &pass, &old);
  const Outcome o = run("sh -c kill${IFS}-USR1${IFS}$PPID;exec${IFS}sleep${IFS}10");
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(o.status, 128 + SIGTERM) << o.err;
  EXPECT_EQ(running_command(), 0);
}

// With no process to be had (here: no process allowed to a user who has none) the
// runner says why and gives 126.
TEST(CommandRunner, AFailedForkSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take an unused user's process limit";
  TempDir dir;
  chmod(dir.path().c_str(), 0777);
  std::fflush(nullptr);
  const pid_t probe = fork();
  if (probe == 0) {
    const rlimit none{0, 0};
    if (setgid(65534) != 0 || setuid(65534) != 0 || setrlimit(RLIMIT_NPROC, &none) != 0) _exit(99);
    const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    _exit(run_command_line("true"));
  }
  int status = 0;
  waitpid(probe, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 126);
  EXPECT_EQ(dir.read("err"), "true: cannot start a process: Resource temporarily unavailable\n");
}

}  // namespace
}  // namespace quilan
