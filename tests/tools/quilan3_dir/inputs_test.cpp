// What quilan3-dir takes in and gives out at its edges: CSV in UTF-8 and the code page
// the tables hold, names the utilities would misread, table bytes that must not reach a
// terminal, and bounds on every input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "tests/support/dbf_bytes.h"
#include "tests/support/directory_run.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

namespace fs = std::filesystem;
using test::run_tool;
using test::TempDir;

// Each test gets a fresh fixture, so out starts empty and a refused build can be recognised by its
// still being empty.
class Inputs : public ::testing::Test {
 protected:
  // The tool runs inside sources and is given bare file names, which is why the expected errors
  // begin with printers.csv or queues.csv and no directory.
  test::ProgramRun build(const std::string& printers, const std::string& queues) {
    sources.write("printers.csv", printers);
    sources.write("queues.csv", queues);
    return run_tool({"build", "printers.csv", "queues.csv", out.path().string()},
                    sources.path().string());
  }
  TempDir sources, out;
};

TEST_F(Inputs, BuildStoresUtf8AsCodePage437AndDumpGivesItBack) {
  // The byte order mark before LAB7 must be dropped, or it would become part of the login.
  const auto built =
      build("\xEF\xBB\xBFLAB7,CAF\xC3\x89\n", "CAF\xC3\x89,L,Caf\xC3\xA9 \xE2\x94\x82 \xC2\xBD\n");
  ASSERT_EQ(built.status, 0) << built.err;
  const std::string queues = out.read("queues.dbf");
  // The table holds one byte for each character: 82 for the accented e, B3 for the vertical line,
  // AB for the half.
  EXPECT_NE(queues.find("Caf\x82 \xB3 \xAB"), std::string::npos);
  EXPECT_EQ(run_tool({"dump", "--queues", out.path().string()}).out,
            "queue,location,message\nCAF\xC3\x89,L,Caf\xC3\xA9 \xE2\x94\x82 \xC2\xBD\n");
  // With --raw the stored bytes come out unconverted, so the capital accented E is the single byte
  // 90 instead of the two bytes C3 89.
  const auto raw = run_tool({"dump", "--queues", "--raw", out.path().string()});
  EXPECT_EQ(raw.out, "queue,location,message\nCAF\x90,L,Caf\x82 \xB3 \xAB\n");
}

// Lines and columns are counted from 1. In the first case the text before the euro sign, from Q1
// to the blank after costs, takes 11 columns, so the error points at column 12.
TEST_F(Inputs, BuildRefusesWhatTheTablesCannotHoldWithItsLineAndColumn) {
  struct Case {
    const char* printers;
    const char* queues;
    const char* error;
  };
  // Five bytes and 1100 make 1105; the line end is not counted. The string is a named variable
  // because the case keeps only a pointer into it.
  const std::string long_line = "LAB7," + std::string(1100, 'x') + "\n";
  const Case cases[] = {
      {"LAB7,Q1\n",
       "Q1,L,costs \xE2\x82\xAC"
       "5\n",
       "queues.csv:1:12: the message holds the character U+20AC (\xE2\x82\xAC), which code page "
       "437 lacks"},
      {"LAB7,Q\xFF\n", "Q1,L,x\n",
       "printers.csv:1:7: the queue name holds bytes that are not UTF-8"},
      {"LAB7,Q1\n", "Q1,L,\xC0\xAF\n",
       "queues.csv:1:6: the message holds bytes that are not UTF-8"},
      {"LAB7,Q 1\n", "Q 1,L,x\n",
       "queues.csv:1:2: queue name \"Q 1\" holds a blank: the utilities would take it as more "
       "than one word"},
      {"LAB7,\" Q1\"\n", "Q1,L,x\n",
       "printers.csv:1:6: queue name \" Q1\" holds a blank: the utilities would take it as more "
       "than one word"},
      {long_line.c_str(), "Q1,L,x\n",
       "printers.csv:1:1: a line of 1105 bytes; a line holds at most 1024"},
  };
  for (const Case& c : cases) {
    const auto built = build(c.printers, c.queues);
    EXPECT_EQ(built.status, 1) << c.error;
    EXPECT_NE(built.err.find(c.error), std::string::npos) << built.err;
    // A refusal must come before anything is written: not even the table whose own source was good
    // may appear.
    EXPECT_TRUE(fs::is_empty(out.path())) << c.error;
  }
}

// A writer that never ends: lines into the FIFO until the reader stops reading.
pid_t endless_writer(const fs::path& fifo) {
  const pid_t pid = fork();
  // The parent returns here with the child's id; everything below runs in the child alone.
  if (pid != 0) return pid;
  // The default action ends the child at its first write after the reader closes the pipe, even if
  // the test process had SIGPIPE ignored.
  signal(SIGPIPE, SIG_DFL);
  // Opening a FIFO for writing blocks until someone opens it for reading, so the child waits here
  // for the tool.
  const int fd = open(fifo.c_str(), O_WRONLY);
  static const std::string lines = [] {
    std::string text;
    while (text.size() < (1 << 16)) text += "LAB7,Q1\n";
    return text;
  }();
  while (fd >= 0 && write(fd, lines.data(), lines.size()) > 0) {
  }
  // _exit leaves without the exit handlers and buffered output inherited from the test process,
  // and keeps the child from returning into the test.
  _exit(0);
}

// A pipe has no size to check first: the bound holds as the bytes come.
TEST_F(Inputs, AFileWithoutEndIsReadNoFurtherThanTheBound) {
  const fs::path fifo = sources / "endless.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  sources.write("queues.csv", "Q1,L,x\n");
  // Both commands that read a CSV are tried, build with its printers and import-cups with its
  // logins. The bound of 268435456 bytes is 256 MiB.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"build", fifo.string(), "queues.csv", out.path().string()},
        std::vector<std::string>{"import-cups", "--logins", fifo.string(), out.path().string()}}) {
    SCOPED_TRACE(args[0]);
    // A new writer for each command, as the one before ends with its reader.
    const pid_t writer = endless_writer(fifo);
    ASSERT_GT(writer, 0);
    const auto run = run_tool(args, sources.path().string());
    // A tool that failed before opening the FIFO would leave the writer blocked in open; the kill
    // covers that, and waitpid then reaps the child.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("endless.csv: more than 268435456 bytes"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_empty(out.path()));
  }
}

// Both CSV files as FIFOs, each fed by a writer of its own with more than a pipe holds, so
// that the writers are still writing when build first reads: every row reaches the tables.
TEST_F(Inputs, BuildTakesEveryRowOfAFifo) {
  std::string printers;
  // Numbers of equal width keep the logins in sorted order as generated, so the dump can be
  // compared with the source text as it stands. At 11 bytes a row the file is 220000 bytes.
  for (int login = 0; login < 20000; ++login)
    printers += test::numbered("L", 100000 + login) + ",Q1\n";
  sources.write("printers.src", printers);
  sources.write("queues.src", "Q1,L,x\n");
  std::vector<std::unique_ptr<test::Child>> writers;
  for (const char* name : {"printers", "queues"}) {
    const fs::path fifo = sources / (std::string(name) + ".csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The names are passed as arguments to the shell, so they need no quoting inside the script,
    // and exec makes the exit status that of cat itself.
    writers.push_back(std::make_unique<test::Child>(
        std::vector<std::string>{"/bin/sh", "-c", "exec cat \"$1\" > \"$2\"", "sh",
                                 std::string(name) + ".src", fifo.string()},
        sources.path().string()));
  }
  const auto built = run_tool({"build", "printers.csv", "queues.csv", out.path().string()},
                              sources.path().string());
  // Waiting must follow the build: until it reads, the writers are blocked on the pipes. A status
  // of 0 shows that cat delivered its whole file and was not stopped by a reader closing early.
  for (auto& writer : writers) EXPECT_EQ(writer->finish(), 0);
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("printer.dbf: 20000 rows"), std::string::npos) << built.out;
  EXPECT_EQ(run_tool({"dump", "--printers", out.path().string()}).out, "login,queue\n" + printers);
}

TEST_F(Inputs, BuildAndCheckWarnOfQueueNamesTheUtilitiesTakeAsOptions) {
  // A leading option character is only warned of, so the build still succeeds; a blank in the name
  // would be refused.
  const auto built = build("LAB7,-Q1\nLAB7,/Q2\n", "-Q1,L,x\n/Q2,L,y\n");
  ASSERT_EQ(built.status, 0) << built.err;
  for (const char* name : {"-Q1", "/Q2"})
    EXPECT_NE(built.out.find(std::string("warning: queue \"") + name +
                             "\" begins with an option character"),
              std::string::npos)
        << built.out;
  // Tables written by another program may hold a blank too.
  out.write("printer.dbf", test::printer_table({{"LAB7", "Q 1"}}));
  // These tables are written directly because build refuses a queue name with a blank.
  out.write("queues.dbf", test::queues_table({{"L", "x", "Q 1"}}));
  const auto checked = run_tool({"check", out.path().string()});
  EXPECT_NE(checked.out.find("warning: queue \"Q 1\" holds a blank"), std::string::npos)
      << checked.out;
}

// ESC c, OSC 0 and 52, DCS, ESC [6n, C1 CSI, CR, LF, BEL and DEL from a table: dump and
// check write none of them; the CSV still reads back to the same fields where build can
// store them.
TEST_F(Inputs, NoByteOfATableActsOnTheTerminal) {
  // The literal is split after 1B and 9B because the c and the 2 that follow are hex digits and
  // would join the escape. The whole string is 35 bytes, so the cut at 36 below loses none of it.
  const std::string hostile =
      "\x1B"
      "c\x1B]0;T\x07\x1B]52;c;eA==\x07\x1BP1\x1B\\\x1B[6n\x9B"
      "2J\r\n\x7F";
  out.write("printer.dbf", test::printer_table({{"LAB7", "Q1"}}));
  out.write("queues.dbf", test::queues_table({{"L", hostile.substr(0, 36), "Q1"}}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump", out.path().string()}, {"check", out.path().string()}}) {
    const auto run = run_tool(args);
    for (char ch : run.out) {
      // Without the cast, a byte above 7F could be negative as a char and be taken for a control
      // character.
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte >= 0x20 ? byte != 0x7F : byte == '\n') << args[0] << ": byte " << int{byte};
    }
    // The sequence must appear spelled out, which shows that its bytes were escaped and not just
    // dropped.
    EXPECT_NE(run.out.find("\\x1B]0;T\\x07"), std::string::npos) << run.out;
  }
  const auto checked = run_tool({"check", out.path().string()});
  EXPECT_NE(checked.out.find("queues.dbf row 1: a control character in its location, message"),
            std::string::npos)
      << checked.out;
}

TEST_F(Inputs, ATableLargerThanTheFormatAllowsIsRefusedUnread) {
  out.write("printer.dbf", test::printer_table({{"LAB7", "Q1"}}));
  out.write("queues.dbf", test::queues_table({{"L", "x", "Q1"}}));
  // 0x80000000 is 2147483648, one byte more than allowed. The file is extended without writing
  // data, so the test needs no such space on disk.
  ASSERT_EQ(truncate((out / "printer.dbf").c_str(), 0x80000000LL), 0);  // sparse
  const auto checked = run_tool({"check", out.path().string()});
  // A table that cannot be taken in gives status 2, apart from the 1 of a check that found
  // breaches.
  EXPECT_EQ(checked.status, 2);
  EXPECT_NE(checked.err.find("printer.dbf: 2147483648 bytes; a table holds at most 2147483647"),
            std::string::npos)
      << checked.err;
}

// All 70000 logins share one initial and so one estimated row. Filler rows can move that estimate,
// but 32767 rows on either side of it come to 65534, so some logins stay out of reach at any count
// and build must fail and name them.
TEST_F(Inputs, BuildNamesTheLoginsThatNoFillerRowsServe) {
  std::string printers;
  for (int login = 0; login < 70000; ++login)
    printers += test::numbered("M", 100000 + login) + ",Q1\n";
  const auto built = build(printers, "Q1,L,x\n");
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.err.find("the lookup reads at most 32767 rows from the row estimated for a "
                           "login's initial, and "),
            std::string::npos)
      << built.err;
  EXPECT_NE(built.err.find(" logins lie beyond them: M1"), std::string::npos) << built.err;
}

}  // namespace
}  // namespace quilan
