#include "platform/command_runner.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/locale_text.h"
#include "platform/program_search.h"
#include "platform/terminal_text.h"

extern char** environ;

namespace quilan {
namespace {

constexpr int kCannotRun = 126, kNotFound = 127;

std::atomic<pid_t> running{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from signal handlers");

// Words at blanks, the way the utilities parse their command tail; runs of blanks count
// as one separator.
std::vector<std::string> words_of(const char* line) {
  std::vector<std::string> words;
  std::string word;
  for (const char* at = line;; ++at) {
    if (*at == ' ' || *at == '\0') {
      if (!word.empty()) words.push_back(cp437_to_locale(word));
      word.clear();
      if (*at == '\0') return words;
    } else {
      word += *at;
    }
  }
}

// Written as a shell writes it, where the command's own errors would have gone.
void report(const char* what, const char* reason) {
  const struct iovec parts[] = {{const_cast<char*>(what), std::strlen(what)},
                                {const_cast<char*>(": "), 2},
                                {const_cast<char*>(reason), std::strlen(reason)},
                                {const_cast<char*>("\n"), 1}};
  const ssize_t ignored = writev(STDERR_FILENO, parts, 4);
  (void)ignored;
}

int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kCannotRun;
}

// The spawn's attributes: no signal blocked, and at their defaults the signals the menu
// ignores while a command runs, whatever it was started with. Every handler goes with
// the exec itself; a signal ignored since before the program began stays ignored.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attr_);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (const int sig : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// Starts the child with every signal held back until its process is known, so that a
// signal meant to be passed on finds it. Returns 0, or the error of the process that
// could not be made or of the exec that failed (the spawn has then reaped the child).
int start_child(const char* path, char* const argv[], pid_t& child) {
  const SpawnAttributes attributes;
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const int error = posix_spawn(&child, path, nullptr, attributes.get(), argv, environ);
  if (error == 0) running = child;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return error;
}

}  // namespace

int run_command_line(const char* line) {
  std::vector<std::string> words = words_of(line);
  if (words.empty()) return 0;
  const FoundProgram program = find_program(words[0]);
  if (program.error == ENOENT || program.error == ENOTDIR) {
    report(words[0].c_str(), "command not found");
    return kNotFound;
  }
  // The path comes from PATH or the install folder: a control byte in it must not reach
  // the terminal.
  const std::string shown_path = shown_on_terminal(program.path);
  if (program.error != 0) {
    report(shown_path.c_str(), std::strerror(program.error));
    return kCannotRun;
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  pid_t child = 0;
  if (const int error = start_child(program.path.c_str(), argv.data(), child); error != 0) {
    // No process to be had; else the exec failed, as the shell would report it.
    if (error == EAGAIN || error == ENOMEM) {
      const std::string reason = std::string("cannot start a process: ") + std::strerror(error);
      report(words[0].c_str(), reason.c_str());
      return kCannotRun;
    }
    report(shown_path.c_str(), std::strerror(error));
    return error == ENOENT ? kNotFound : kCannotRun;
  }
  // The child is waited for without being reaped first: its number cannot go to another
  // process while a signal handler may still pass a signal on to it.
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  running = 0;
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) return kCannotRun;
  }
  return status_of(wait_status);
}

pid_t running_command() {
  return running;
}

}  // namespace quilan
