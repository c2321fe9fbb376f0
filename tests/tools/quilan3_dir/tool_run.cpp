/*
 * Starts programs with posix_spawn and collects their exit status. run_program waits for the end,
 * then reads the output back from files in a temporary folder; run_tool does the same with the
 * tool's path put first. Child leaves its program running beside the test and discards its output.
 * Its pid_ becomes -1 once running or finish has collected the process, so that no later signal or
 * wait goes to a number the system may have reused.
 */
#include "tests/tools/quilan3_dir/tool_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace quilan::test {
namespace {

constexpr auto kLongestRun = std::chrono::seconds(120);

// Polls every 2 ms. Past the limit it kills the program and waits once more, so that no zombie is
// left; an end by signal also gives -1.
int wait_bounded(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts argv with standard input from /dev/null and its output into files; -1 when it
// cannot start.
pid_t start(const std::vector<std::string>& argv, const std::string& dir, const std::string& out,
            const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order added, so the output files are opened before the change of
  // folder.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  // posix_spawn does not search PATH, so argv[0] must be a path. The test's own environment is
  // passed on, with any variable a test has set.
  const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? pid : -1;
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& argv, const std::string& dir) {
  TempDir outputs;
  // Output goes to files, not pipes: a program that writes much cannot block on a full pipe while
  // this process only waits.
  const pid_t pid = start(argv, dir, (outputs / "out").string(), (outputs / "err").string());
  if (pid < 0) return {-1, "", "cannot start " + argv[0]};
  const int status = wait_bounded(pid);
  return {status, outputs.read("out"), outputs.read("err")};
}

Child::Child(const std::vector<std::string>& argv, const std::string& dir, bool bounded) {
  std::vector<std::string> run;
  // Here pid_ is timeout's, not the program's. SIGKILL cannot be passed on, so a test that sends
  // it needs `bounded` false.
  if (bounded) run = {"/usr/bin/timeout", std::to_string(kLongestRun.count())};
  run.insert(run.end(), argv.begin(), argv.end());
  pid_ = start(run, dir, "/dev/null", "/dev/null");
}

void Child::signal(int number) {
  if (pid_ >= 0) kill(pid_, number);
}

Child::~Child() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);  // timeout passes it on to what it started
  waitpid(pid_, nullptr, 0);
}

bool Child::running() {
  int status;
  if (pid_ < 0 || waitpid(pid_, &status, WNOHANG) == 0) return pid_ >= 0;
  // waitpid reports an end only once, so the status is kept here for a later finish.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;
  return false;
}

int Child::finish() {
  if (pid_ >= 0) {
    status_ = wait_bounded(pid_);
    pid_ = -1;
  }
  return status_;
}

std::string tool_path() {
  return std::string(QUILAN_BINARY_DIR) + "/tools/quilan3_dir/quilan3-dir";
}

ProgramRun run_tool(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv{tool_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, dir);
}

std::string dbfread_rows(const std::string& table) {
  return run_program(
             {QUILAN_PYTHON, std::string(QUILAN_SOURCE_DIR) + "/tests/fixtures/dbf_rows.py", table})
      .out;
}

}  // namespace quilan::test
