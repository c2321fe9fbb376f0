#include "platform/command_runner.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quilan {
namespace {

constexpr int kNotRunnable = 127;

// Words at blanks, the way the utilities parse their command tail; runs of blanks count
// as one separator.
std::vector<std::string> words_of(const char* line) {
  std::vector<std::string> words;
  std::string word;
  for (const char* at = line;; ++at) {
    if (*at == ' ' || *at == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*at == '\0') return words;
    } else {
      word += *at;
    }
  }
}

// Written as a shell writes it: where the command's own output would have gone.
void report_not_found(const std::string& name) {
  const std::string message = name + ": command not found\n";
  const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  (void)ignored;
}

[[noreturn]] void exec_child(char* const argv[]) {
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execvp(argv[0], argv);
  report_not_found(argv[0]);
  _exit(kNotRunnable);
}

int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kNotRunnable;
}

}  // namespace

int run_command_line(const char* line) {
  std::vector<std::string> words = words_of(line);
  if (words.empty()) return 0;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    report_not_found(words[0]);
    return kNotRunnable;
  }
  if (child == 0) exec_child(argv.data());
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) return kNotRunnable;
  }
  return status_of(wait_status);
}

}  // namespace quilan
