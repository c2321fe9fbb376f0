// quilan3-dir build and dump: CSV in, genuine dBASE III tables out, and back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan {
namespace {

using test::run_tool;
using test::TempDir;

// Out of order on purpose, with padding, quotes, a CRLF ending and an empty line among the rows.
// Blanks around an unquoted field are dropped, and lab7_dot finds the queue LAB7_DOT because names
// compare without regard to case.
const char kPrinters[] =
    "login,queue\n"
    "LAB7,LAB7_LASER\n"
    "  LAB7 , lab7_dot  \n"
    "\"ZED\",\"Q,comma\"\n"
    "LAB7,LAB7_COLOR\r\n"
    "\n"
    "ADMIN,LAB7_DOT\n";
// A doubled quote inside a quoted field stands for one quote, and quoting keeps the leading blanks
// of a message. Location and message may both be empty.
const char kQueues[] =
    "queue,location,message\n"
    "LAB7_LASER,L7,LaserJet 4Si\n"
    "LAB7_DOT,L7,\"Dot matrix, \"\"wide\"\"\"\n"
    "LAB7_COLOR,L7B,\"  two blanks before\"\n"
    "\"Q,comma\",,\n";

class Build : public ::testing::Test {
 protected:
  // The test of the umask expects output without a warning and relies on others being able to list
  // and enter this folder.
  Build() {
    // The folder of a site's tables: one every user enters.
    std::filesystem::permissions(out.path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    sources.write("printers.csv", kPrinters);
    sources.write("queues.csv", kQueues);
  }
  // The CSV names are relative because the second argument is the folder the tool runs in; the
  // tables go to a folder of their own, so a test can tell what the build itself left there.
  test::ProgramRun build() {
    return run_tool({"build", "printers.csv", "queues.csv", out.path().string()},
                    sources.path().string());
  }
  TempDir sources, out;
};

// A directory is listed in no particular order, so the names are sorted before a test compares
// them.
std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Build, SortsTheRowsAndDumpsThemBackAsCsvThatBuildsTheSameTables) {
  const auto built = build();
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.out, "queues.dbf: 4 rows; printer.dbf: 5 rows, 0 of them filler rows\n");

  const auto printers = run_tool({"dump", "--printers", out.path().string()});
  const auto queues = run_tool({"dump", "--queues", out.path().string()});
  // The order ignores case: lab7_dot stands between LAB7_COLOR and LAB7_LASER, where a comparison
  // of bytes would put it last. Its spelling is kept as it was written.
  EXPECT_EQ(printers.out,
            "login,queue\n"
            "ADMIN,LAB7_DOT\n"
            "LAB7,LAB7_COLOR\n"
            "LAB7,lab7_dot\n"
            "LAB7,LAB7_LASER\n"
            "ZED,\"Q,comma\"\n");
  // Quotes come back where a field needs them, for a comma, a quote or leading blanks, so a second
  // build reads the same values.
  EXPECT_EQ(queues.out,
            "queue,location,message\n"
            "LAB7_COLOR,L7B,\"  two blanks before\"\n"
            "LAB7_DOT,L7,\"Dot matrix, \"\"wide\"\"\"\n"
            "LAB7_LASER,L7,LaserJet 4Si\n"
            "\"Q,comma\",,\n");
  // Without an option, dump writes both tables, the printers first, with an empty line between
  // them.
  EXPECT_EQ(run_tool({"dump", out.path().string()}).out, printers.out + "\n" + queues.out);

  // The dumps go in unedited, and the tables are compared as whole files, headers included, so a
  // value changed on the way out or back would show.
  TempDir again;
  again.write("p.csv", printers.out);
  again.write("q.csv", queues.out);
  ASSERT_EQ(run_tool({"build", "p.csv", "q.csv", "."}, again.path().string()).status, 0);
  for (const char* table : {"printer.dbf", "queues.dbf"})
    EXPECT_EQ(again.read(table), out.read(table)) << table;
}

// python3-dbfread, an independent reader, takes the tables for what they are.
TEST_F(Build, WritesTablesThatAnotherDbaseReaderReads) {
  ASSERT_EQ(build().status, 0);
  EXPECT_EQ(test::dbfread_rows((out / "printer.dbf").string()),
            "USER_NAME C(12)\tQUE_NAME C(27)\n"
            "ADMIN\tLAB7_DOT\n"
            "LAB7\tLAB7_COLOR\n"
            "LAB7\tlab7_dot\n"
            "LAB7\tLAB7_LASER\n"
            "ZED\tQ,comma\n");
  // The table's fields stand in another order than the columns of the CSV. Their widths of 4, 36
  // and 27 are the limits that the cases of overlong fields exceed by one.
  EXPECT_EQ(test::dbfread_rows((out / "queues.dbf").string()),
            "LOCATION C(4)\tMESSAGE C(36)\tQUE_NAME C(27)\n"
            "L7B\t  two blanks before\tLAB7_COLOR\n"
            "L7\tDot matrix, \"wide\"\tLAB7_DOT\n"
            "L7\tLaserJet 4Si\tLAB7_LASER\n"
            "\t\tQ,comma\n");
}

TEST_F(Build, RefusesBadLinesWithTheirLineAndColumnAndWritesNothing) {
  struct Case {
    const char* printers;
    const char* queues;
    const char* error;
  };
  // Errors name line and column, both counted from 1. In the second case the closing quote is the
  // 15th character, so the stray x is reported at 1:16.
  const Case cases[] = {
      {"LAB7,\"LAB7_DOT\n", "", "printers.csv:1:6: a quoted field without its closing quote"},
      {"LAB7,\"LAB7_DOT\"x\n", "", "printers.csv:1:16: text after a closing quote"},
      {"LAB7,LAB7_DOT,3\n", "", "printers.csv:1:1: 3 fields; a line has 2"},
      {"LAB7,LA\"B\n", "", "printers.csv:1:8: a quote inside a field that does not begin with one"},
      {"ABCDEFGHIJKLM,LAB7_DOT\n", "",
       "printers.csv:1:1: login \"ABCDEFGHIJKLM\" has 13 characters; its field holds 12"},
      {"LAB7,ABCDEFGHIJKLMNOPQRSTUVWXYZ01\n", "",
       "printers.csv:1:6: queue name \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01\" has 28 characters; its "
       "field holds 27"},
      {"", "Q1,LOC12,x\n",
       "queues.csv:2:4: location \"LOC12\" has 5 characters; its field holds 4"},
      {"", "Q1,L,1234567890123456789012345678901234567\n",
       "queues.csv:2:6: message \"1234567890123456789012345678901234567\" has 37 characters; "
       "its field holds 36"},
      {"", "Q1,L,tab\there\n", "queues.csv:2:9: a control character in the message"},
      {"LAB7,\n", "", "printers.csv:1:6: no queue name"},
      {"LAB7,LAB7_DOT\nLAB7,lab7_dot\n", "",
       "printers.csv:2:6: login \"LAB7\" names queue \"lab7_dot\" again (line 1): the second "
       "entry would find no description"},
      {"", "q9,L,x\nQ9,L,y\n",
       "queues.csv:3:1: queue \"Q9\" again (line 2; names compare without regard to case)"},
      {"LAB7,NOWHERE\n", "", "printers.csv:1:6: queue \"NOWHERE\" has no line in queues.csv"},
      {"AB,LAB7_DOT\n", "",
       "printers.csv:1:1: login \"AB\" has fewer than 3 characters: the menu never finds it"},
  };
  for (const Case& c : cases) {
    sources.write("printers.csv", c.printers);
    sources.write("queues.csv", std::string("LAB7_DOT,L7,x\n") + c.queues);
    const auto built = build();
    EXPECT_EQ(built.status, 1) << c.error;
    EXPECT_NE(built.err.find(c.error), std::string::npos) << built.err;
    // The folder is shared by all the cases, so a single table written for a bad input would fail
    // the later ones too.
    EXPECT_TRUE(std::filesystem::is_empty(out.path())) << c.error;
  }
}

TEST_F(Build, RefusesALoginOfMoreThanSixtyQueues) {
  std::string printers, queues;
  // One row more than the limit: rows 1 to 60 are accepted and the error points at row 61, the
  // first beyond it.
  for (int q = 1; q <= 61; ++q) {
    printers += test::numbered("ADMIN,Q", q) + "\n";
    queues += test::numbered("Q", q) + ",L,x\n";
  }
  sources.write("printers.csv", printers);
  sources.write("queues.csv", queues);
  const auto built = build();
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.err.find("printers.csv:61:1: login \"ADMIN\" has more than 60 queues"),
            std::string::npos)
      << built.err;
}

TEST_F(Build, ReplacesTablesKeepingTheirPermissionsAndLeavesNoOtherFile) {
  out.write("printer.dbf", "old");
  out.write("QUEUES.DBF", "old");  // the name the menu would open, whatever its case
  // The mode is set outright, so the umask has no say in it. It must outlast the replacement
  // although the build then warns that others cannot read the table.
  chmod((out / "printer.dbf").c_str(), 0640);
  const auto built = build();
  ASSERT_EQ(built.status, 0);
  EXPECT_NE(built.out.find("warning: " + (out / "printer.dbf").string() +
                           ": others cannot read it (mode 0640)"),
            std::string::npos)
      << built.out;
  // Exactly these two names: no temporary file is left, and no queues.dbf in small letters appears
  // beside the old one.
  EXPECT_EQ(entries(out.path()), (std::vector<std::string>{"QUEUES.DBF", "printer.dbf"}));
  struct stat info;
  ASSERT_EQ(stat((out / "printer.dbf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_NE(out.read("QUEUES.DBF"), "old");
}

// Whatever the umask of the keeper who builds: new tables every user reads, in folders
// every user enters and lists.
TEST_F(Build, WritesTablesAndFoldersEveryUserCanReadWhateverTheUmask) {
  // The mask takes all access from group and others for whatever is created under it. It belongs
  // to the whole process, so it is put back before the first assertion that could leave the test
  // early.
  const mode_t keeper = umask(077);
  const auto built = build();
  // The second build goes into the same folder, so the list of modes below covers what the two
  // leave together.
  const auto laid_out =
      run_tool({"build", "--drive-layout", "printers.csv", "queues.csv", out.path().string()},
               sources.path().string());
  umask(keeper);
  ASSERT_EQ(built.status, 0) << built.err;
  ASSERT_EQ(laid_out.status, 0) << laid_out.err;
  EXPECT_EQ(laid_out.out.find("warning"), std::string::npos) << laid_out.out;
  const std::pair<const char*, mode_t> expected[] = {{"printer.dbf", 0644},
                                                     {"queues.dbf", 0644},
                                                     {"shared", 0755},
                                                     {"shared/prntr", 0755},
                                                     {"shared/prntr/prntr.dbf", 0644}};
  for (const auto& [name, mode] : expected) {
    struct stat info;
    ASSERT_EQ(stat((out / name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_mode & 07777, mode) << name;
  }
}

// Two queues that agree in their first 18 characters: a login with the second alone is
// shown the first one's description, so the tables would mislead and are not written.
TEST_F(Build, KeepsTheOldTablesWhenTheNewOnesWouldMisleadALogin) {
  out.write("printer.dbf", "old");
  // Each line is valid by itself. The names share ABCDEFGHIJKLMNOPQR, 18 characters, and differ
  // from the 19th on, so the refusal can come only from looking at both tables together.
  sources.write("printers.csv", "LAB7,ABCDEFGHIJKLMNOPQRXYZ\n");
  sources.write("queues.csv",
                "ABCDEFGHIJKLMNOPQRSTUVW,L1,first\nABCDEFGHIJKLMNOPQRXYZ,L2,second\n");
  const auto built = build();
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.err.find("LAB7: 1 without its description (ABCDEFGHIJKLMNOPQRXYZ: shown another "
                           "queue's description)"),
            std::string::npos)
      << built.err;
  // Only the old printer.dbf may be there: the refusal must come before either table is put in
  // place, or a new queues.dbf would stand beside it.
  EXPECT_EQ(entries(out.path()), std::vector<std::string>{"printer.dbf"});
  EXPECT_EQ(out.read("printer.dbf"), "old");
}

}  // namespace
}  // namespace quilan
