// build replaces the two tables both or neither, one build at a time in a folder, leaving
// no temporary file behind a signal, and replacing a symbolic link's target, not the link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/directory_run.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

namespace fs = std::filesystem;
using test::run_tool;
using test::TempDir;

constexpr char kPrinters[] = "LAB7,Q1\nLAB7,Q2\n";
constexpr char kQueues[] = "Q1,L1,one\nQ2,L2,two\n";

// A site of many rows, so that its build takes long enough to be caught in the middle:
// logins of every initial, each with a queue.
void write_big_site(const TempDir& sources) {
  std::string printers, queues = "Q1,L,x\nQ2,L,y\n";
  for (char initial = 'A'; initial <= 'Z'; ++initial)
    for (int login = 0; login < 4000; ++login)
      printers += test::numbered(std::string(1, initial), 10000 + login) + ",Q1\n";
  sources.write("printers.csv", printers);
  sources.write("queues.csv", queues);
}

std::vector<std::string> pending_files(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(".quilan3-dir-", 0) == 0)
      names.push_back(e.path().filename());
  return names;
}

// Whether a process other than this one holds `folder` open, as a build waiting for the
// folder's lock does.
bool opened_by_another_process(const fs::path& folder) {
  const std::string self = std::to_string(getpid());
  std::error_code failed;
  for (fs::directory_iterator proc("/proc", failed), end; !failed && proc != end;
       proc.increment(failed)) {
    const std::string pid = proc->path().filename();
    if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;  // a process may end while it is looked at
    for (fs::directory_iterator fd(proc->path() / "fd", gone); !gone && fd != end;
         fd.increment(gone))
      if (fs::read_symlink(fd->path(), gone) == folder) return true;
  }
  return false;
}

class Replace : public ::testing::Test {
 protected:
  Replace() {
    sources.write("printers.csv", kPrinters);
    sources.write("queues.csv", kQueues);
  }
  test::ProgramRun build(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args{"build"};
    args.insert(args.end(), options.begin(), options.end());
    for (const char* a : {"printers.csv", "queues.csv"}) args.push_back(a);
    args.push_back(out.path().string());
    return run_tool(args, sources.path().string());
  }
  TempDir sources, out;
};

// printer.dbf cannot be replaced although both renames looked possible: queues.dbf is
// put back, or taken away when there was none, and the message says what the folder holds.
TEST_F(Replace, PutsTheOldQueuesTableBackWhenPrinterCannotBeReplaced) {
  for (const bool had_queues : {true, false}) {
    TempDir dir;
    fs::create_directory(dir / "printer.dbf");
    dir.write("printer.dbf/keep", "x");  // a folder that a rename cannot replace
    if (had_queues) dir.write("queues.dbf", "old queues");
    const auto built = run_tool({"build", "printers.csv", "queues.csv", dir.path().string()},
                                sources.path().string());
    EXPECT_EQ(built.status, 2);
    EXPECT_NE(built.err.find("queues.dbf is as it was: the folder holds its old tables"),
              std::string::npos)
        << built.err;
    EXPECT_EQ(fs::exists(dir / "queues.dbf"), had_queues);
    if (had_queues) {
      EXPECT_EQ(dir.read("queues.dbf"), "old queues");
    }
    EXPECT_TRUE(pending_files(dir.path()).empty());
  }
}

// The case of a sticky folder: printer.dbf is another user's, so the builder may not
// rename over it. Nothing is replaced, queues.dbf included. Needs root to make the users.
TEST_F(Replace, RefusesBeforeReplacingEitherWhenPrinterIsAnotherUsersInAStickyFolder) {
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root";
  TempDir shared;
  fs::permissions(shared.path(), fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(sources.path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::copy_file(test::tool_path(), sources / "quilan3-dir");
  shared.write("printer.dbf", "root's");
  shared.write("queues.dbf", "nobody's");
  ASSERT_EQ(chown((shared / "queues.dbf").c_str(), 65534, 65534), 0);
  const auto built =
      test::run_program({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                         (sources / "quilan3-dir").string(), "build", "printers.csv", "queues.csv",
                         shared.path().string()},
                        sources.path().string());
  EXPECT_EQ(built.status, 2) << built.err;
  EXPECT_NE(built.err.find("printer.dbf belongs to another user in a folder that only its owner "
                           "may replace it in; nothing written"),
            std::string::npos)
      << built.err;
  EXPECT_EQ(shared.read("queues.dbf"), "nobody's");
  EXPECT_EQ(shared.read("printer.dbf"), "root's");
}

// A build waits for one that holds the folder, and gives up with a clear refusal after
// its wait.
TEST_F(Replace, WaitsForAnotherBuildInTheFolderThenRefuses) {
  const int folder = open(out.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  const auto refused = build({"--lock-wait=1"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("another build holds " + out.path().string() + " (waited 1 s)"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(out / "printer.dbf"));

  // Let go once the build is seen waiting, however long it takes to get there.
  test::Child waiting({test::tool_path(), "build", "--lock-wait=60", "printers.csv", "queues.csv",
                       out.path().string()},
                      sources.path().string());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!opened_by_another_process(out.path()) && waiting.running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(waiting.running()) << "the build did not wait for the folder";
  flock(folder, LOCK_UN);
  close(folder);
  EXPECT_EQ(waiting.finish(), 0);
  EXPECT_TRUE(fs::exists(out / "printer.dbf"));
}

// Two builds of two versions at once: the folder ends with one version's pair.
TEST_F(Replace, TwoBuildsAtOnceLeaveOneVersionsPair) {
  write_big_site(sources);
  sources.write("p2.csv", "ZED,Q2\n");
  sources.write("q2.csv", "Q2,L,two\n");
  for (int round = 0; round < 5; ++round) {
    test::Child big({test::tool_path(), "build", "printers.csv", "queues.csv", out.path().string()},
                    sources.path().string());
    const auto small =
        run_tool({"build", "p2.csv", "q2.csv", out.path().string()}, sources.path().string());
    ASSERT_EQ(small.status, 0) << small.err;
    ASSERT_EQ(big.finish(), 0);
    const std::string queues = run_tool({"dump", "--queues", out.path().string()}).out;
    const std::string printers = run_tool({"dump", "--printers", out.path().string()}).out;
    const bool small_pair = queues == "queue,location,message\nQ2,L,two\n";
    EXPECT_EQ(small_pair, printers == "login,queue\nZED,Q2\n") << queues << printers.substr(0, 80);
  }
}

TEST_F(Replace, RemovesItsTemporaryFilesOnSignalsAndALaterBuildRemovesStaleOnes) {
  write_big_site(sources);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    TempDir dir;
    test::Child child(
        {test::tool_path(), "build", "printers.csv", "queues.csv", dir.path().string()},
        sources.path().string(), false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pending_files(dir.path()).empty() && child.running() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_FALSE(pending_files(dir.path()).empty()) << "the build ended before it was caught";
    child.signal(signal);
    child.finish();
    if (signal == SIGKILL) {
      EXPECT_FALSE(pending_files(dir.path()).empty());
      sources.write("p.csv", kPrinters);
      sources.write("q.csv", kQueues);
      ASSERT_EQ(run_tool({"build", "p.csv", "q.csv", dir.path().string()}, sources.path().string())
                    .status,
                0);
    }
    EXPECT_TRUE(pending_files(dir.path()).empty()) << "signal " << signal;
  }
}

// A table that is a symbolic link: its target is replaced beside it, the link stays, and
// the target keeps its permissions, owner and group.
TEST_F(Replace, ReplacesTheTargetOfALinkKeepingItsModeOwnerAndGroup) {
  TempDir real;
  real.write("printers.table", "old");
  real.write("queues.table", "old");
  chmod((real / "printers.table").c_str(), 0640);
  const bool privileged = geteuid() == 0;
  if (privileged) {
    ASSERT_EQ(chown((real / "printers.table").c_str(), 65534, 65534), 0);
  }
  fs::create_symlink(real / "printers.table", out / "printer.dbf");
  fs::create_symlink(real / "queues.table", out / "queues.dbf");
  const auto built = build();
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_TRUE(fs::is_symlink(out / "printer.dbf"));
  EXPECT_TRUE(fs::is_symlink(out / "queues.dbf"));
  EXPECT_NE(real.read("printers.table"), "old");
  EXPECT_NE(real.read("queues.table"), "old");
  struct stat info;
  ASSERT_EQ(stat((real / "printers.table").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (privileged) {
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
  EXPECT_TRUE(pending_files(real.path()).empty());
}

TEST_F(Replace, RefusesASourceDateEpochThatIsNoDay) {
  struct Case {
    const char* value;
    int status;
  };
  const Case cases[] = {{"", 1},
                        {"soon", 1},
                        {"-1", 1},
                        {"1e9", 1},
                        {" 1797897600", 1},
                        {"5869584000", 1},
                        {"99999999999999999999", 1},
                        {"1797897600", 0},
                        {"5869583999", 0}};
  for (const Case& c : cases) {
    const test::ScopedEnv epoch("SOURCE_DATE_EPOCH", c.value);
    const auto built = build();
    EXPECT_EQ(built.status, c.status) << "'" << c.value << "' " << built.err;
    if (c.status != 0) {
      EXPECT_NE(built.err.find("is not a number of seconds"), std::string::npos) << built.err;
    }
  }
}

}  // namespace
}  // namespace quilan
