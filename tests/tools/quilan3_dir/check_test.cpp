// quilan3-dir check as a whole: the sample directory's report, and build's filler rows
// repairing a directory whose initials hide rows, as the menu itself then shows.
#include "tools/quilan3_dir/check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/virtual_console.h"
#include "tests/tools/quilan3_dir/check_run.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan::test {
namespace {

// The menu itself, run for a login in `dir`: the queues it lists, with a mark for a
// queue shown without a description.
std::vector<std::string> menu_list(const TempDir& dir, const std::string& login) {
  const InDirectory here(dir.path());
  VirtualConsole vc;
  vc.set_env("USER", login);
  vc.type_ahead("{Esc}");
  if (run_menu(vc) != 0) return {"(no run)"};
  std::vector<std::string> list;
  for (int n = 0; n < printer_dir.que_population; ++n) {
    std::string name = printer_dir.display_line[n];
    name.erase(name.find_last_not_of(' ') + 1);
    list.push_back(printer_dir.queue_mess[n][0] ? name : name + " (undescribed)");
  }
  return list;
}

// In a folder every user enters, wherever the source tree is.
TEST(Check, TheSampleDirectoryShowsEveryLoginItsWholeList) {
  TempDir sample;
  std::filesystem::permissions(sample.path(), std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
  for (const char* table : {"printer.dbf", "queues.dbf"})
    std::filesystem::copy_file(std::string(QUILAN_SOURCE_DIR) + "/examples/" + table,
                               sample / table);
  const auto run = run_tool({"check", sample.path().string()});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("breach"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("LAB7: ALL (3 queues)\n"), std::string::npos) << run.out;

  const auto json = run_tool({"check", "--json", sample.path().string()});
  TempDir scratch;
  scratch.write("report.json", json.out);
  const auto parsed =
      run_program({QUILAN_PYTHON, "-c",
                   "import json,sys; r=json.load(open(sys.argv[1])); "
                   "print(r['status'], len(r['logins']), all(l['all'] for l in r['logins']))",
                   (scratch / "report.json").string()});
  EXPECT_EQ(parsed.out, "0 39 True\n") << parsed.err << json.out;
}

// Logins crowded into the late initials: sorted plainly, their first rows lie before the
// rows estimated for them.
TEST(Check, BuildsFillerRowsThatShowEveryLoginItsWholeList) {
  std::string printers_csv, queues_csv = "Q1,L1,one\nQ2,L2,two\nQ3,L3,three\n";
  Rows plain;
  std::vector<std::string> logins;
  for (const char* login : {"MAA", "SAA", "SAB", "WAA", "WAB", "WAC", "WAD", "XAA", "lab7"}) {
    logins.push_back(login);
    for (const char* q : {"Q1", "Q2", "Q3"}) {
      printers_csv += std::string(login) + "," + q + "\n";
      plain.push_back({login, q});
    }
  }
  TempDir dir, sources;
  write_tables(dir, plain, described({"Q1", "Q2", "Q3"}));
  const Checked before = check(dir);
  EXPECT_EQ(before.status, 1);
  expect_lines(before.text,
               {"WAA: misses 2 of 3 queues (Q1, Q2): the lookup starts at row 23, past its last "
                "row 12, and steps back to that row alone",
                "XAA: ALL (3 queues)"});
  EXPECT_EQ(menu_list(dir, "WAA"), std::vector<std::string>{"Q3"});

  sources.write("printers.csv", printers_csv);
  sources.write("queues.csv", queues_csv);
  const auto built = run_tool({"build", "printers.csv", "queues.csv", dir.path().string()},
                              sources.path().string());
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("printer.dbf: 95 rows, 68 of them filler rows"), std::string::npos)
      << built.out;
  EXPECT_EQ(check(dir).status, 0);
  for (const std::string& login : logins)
    EXPECT_EQ(menu_list(dir, login), (std::vector<std::string>{"Q1", "Q2", "Q3"})) << login;

  // Fewest: one filler row less and the menu hides rows again.
  Rows fewer(67, {"", ""});
  fewer.insert(fewer.end(), plain.begin(), plain.end());
  write_tables(dir, fewer, described({"Q1", "Q2", "Q3"}));
  EXPECT_EQ(check(dir).status, 1);
}

}  // namespace
}  // namespace quilan::test
