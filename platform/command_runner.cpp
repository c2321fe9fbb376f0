#include "platform/command_runner.h"

#include <errno.h>
#include <signal.h>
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

// Written as a shell writes it, where the command's own errors would have gone; only
// calls that are safe in a child between fork and exec.
void report(const char* what, const char* reason) {
  const struct iovec parts[] = {{const_cast<char*>(what), std::strlen(what)},
                                {const_cast<char*>(": "), 2},
                                {const_cast<char*>(reason), std::strlen(reason)},
                                {const_cast<char*>("\n"), 1}};
  const ssize_t ignored = writev(STDERR_FILENO, parts, 4);
  (void)ignored;
}

// Every handler of the program goes, before one can run in the child in its place.
void default_signal_actions() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0) continue;
    const bool ignored = now.sa_handler == SIG_IGN && !(now.sa_flags & SA_SIGINFO);
    if (!ignored || sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP)
      sigaction(sig, &dfl, nullptr);
  }
}

// `shown` is the path as a message may show it (see terminal_text.h), made before the
// fork: the child may only make safe calls.
[[noreturn]] void exec_child(const char* path, const char* shown, char* const argv[]) {
  default_signal_actions();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(path, argv, environ);
  const int error = errno;
  report(shown, std::strerror(error));
  _exit(error == ENOENT ? kNotFound : kCannotRun);
}

int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kCannotRun;
}

// Starts the child with every signal held back until its process is known, so that a
// signal meant to be passed on finds it; -1 with errno when no process could be made.
pid_t start_child(const char* path, const char* shown, char* const argv[]) {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const pid_t child = fork();
  if (child == 0) exec_child(path, shown, argv);
  const int error = errno;
  if (child > 0) running = child;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return child;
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
  const pid_t child = start_child(program.path.c_str(), shown_path.c_str(), argv.data());
  if (child < 0) {
    const std::string reason = std::string("cannot start a process: ") + std::strerror(errno);
    report(words[0].c_str(), reason.c_str());
    return kCannotRun;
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
