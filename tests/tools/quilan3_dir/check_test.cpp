// quilan3-dir check: the rules' breaches, and what the menu's own lookup and merge show
// each login; build's filler rows repairing a directory whose initials hide rows.
#include "tools/quilan3_dir/check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/files.h"
#include "platform/virtual_console.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/quilan3_dir/tool_run.h"
#include "tools/quilan3_dir/build.h"
#include "tools/quilan3_dir/dbf_writer.h"
#include "tools/quilan3_dir/report.h"

namespace quilan {
namespace {

using dirtool::dbf_table;
using Rows = std::vector<std::vector<std::string>>;
using test::TempDir;

constexpr dirtool::TableDate kDate{2026, 12, 22};

// Tables written as given, in the order given, with no filler rows.
void write_tables(const TempDir& dir, const Rows& printers, const Rows& queues) {
  dir.write("printer.dbf", dbf_table(dirtool::kPrinterFields, printers, kDate));
  dir.write("queues.dbf", dbf_table(dirtool::kQueueFields, queues, kDate));
}

Rows described(const std::vector<std::string>& queues) {
  Rows rows;
  for (const std::string& q : queues) rows.push_back({"L", "About " + q, q});
  return rows;
}

struct Checked {
  int status;
  std::string text;
};

Checked check(const TempDir& dir) {
  const int printer = open_table("printer.dbf", dir.path().c_str());
  const int queues = open_table("queues.dbf", dir.path().c_str());
  const dirtool::CheckReport report = dirtool::check_tables(printer, queues);
  close_table(printer);
  close_table(queues);
  std::ostringstream text;
  dirtool::print_report(report, text);
  return {report.status(), text.str()};
}

// The menu itself, run for a login in `dir`: the queues it lists, with a mark for a
// queue shown without a description.
std::vector<std::string> menu_list(const TempDir& dir, const std::string& login) {
  const test::InDirectory here(dir.path());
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

void expect_lines(const std::string& text, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\nin:\n" << text;
}

TEST(Check, ReportsEachBreachOfTheRulesOnALineOfItsOwn) {
  TempDir dir;
  write_tables(dir,
               {{"AAA", "Q2"},
                {"AAA", "Q1"},
                {"CCC", "Q1"},
                {"BBB", "Q1"},
                {"BBB", "q1"},
                {"DDD", "NOWHERE"},
                {"EEE", "ABCDEFGHIJKLMNOPQRSTUVW"}},
               {{"L", "m", "Q2"},
                {"L", "m", "Q1"},
                {"L", "m", "ABCDEFGHIJKLMNOPQRSTUVW"},
                {"L", "m", "ABCDEFGHIJKLMNOPQRXYZ"}});
  const Checked c = check(dir);
  EXPECT_EQ(c.status, 1);
  expect_lines(
      c.text,
      {
          "breach: printer.dbf row 2: queue \"Q1\" of login \"AAA\" sorts before queue \"Q2\" of "
          "the "
          "row above",
          "breach: printer.dbf row 4: login \"BBB\" sorts before login \"CCC\" of the row above",
          "breach: printer.dbf row 5: login \"BBB\" names queue \"q1\" again: the second finds no "
          "description",
          "breach: queues.dbf row 2: queue \"Q1\" sorts before queue \"Q2\" of the row above",
          "breach: queue \"NOWHERE\" has no row in queues.dbf (login \"DDD\" names it)",
          "breach: queues.dbf row 3: queue \"ABCDEFGHIJKLMNOPQRSTUVW\" sorts before queue \"Q1\" "
          "of "
          "the row above",
          "warning: queues.dbf row 4: queue \"ABCDEFGHIJKLMNOPQRXYZ\" and "
          "\"ABCDEFGHIJKLMNOPQRSTUVW\" of the row above agree in their first 18 characters: the "
          "menu cannot tell them apart",
          "CCC: 1 without its description (Q1: the merge does not reach its row)",
          "BBB: misses 2 of 2 queues (Q1, q1): printer.dbf is out of order around its rows",
          "warning: queue \"ABCDEFGHIJKLMNOPQRSTUVW\" is longer than 19 characters: the menu's "
          "command line names it \"ABCDEFGHIJKLMNOPQRS\"",
          "DDD: 1 without its description (NOWHERE: no row in queues.dbf)",
      });
}

// Named by two logins, with one row between them: the merge describes both by that row.
TEST(Check, WarnsOfNamedQueuesThatShareARowByTheirFirst18Characters) {
  TempDir dir;
  write_tables(dir, {{"AAA", "ABCDEFGHIJKLMNOPQRS1"}, {"BBB", "abcdefghijklmnopqrs2"}},
               {{"L", "m", "ABCDEFGHIJKLMNOPQRS1"}});
  expect_lines(check(dir).text,
               {"warning: printer.dbf names queues \"ABCDEFGHIJKLMNOPQRS1\" and "
                "\"abcdefghijklmnopqrs2\", which agree in their first 18 characters: the menu "
                "cannot tell them apart"});
  write_tables(dir, {{"AAA", "ABCDEFGHIJKLMNOPQRS1"}, {"BBB", "ABCDEFGHIJKLMNOPQRS2"}},
               {{"L", "m", "ABCDEFGHIJKLMNOPQRS1"}, {"L", "m", "ABCDEFGHIJKLMNOPQRS2"}});
  const std::string text = check(dir).text;
  EXPECT_EQ(text.find("printer.dbf names"), std::string::npos) << text;
  EXPECT_NE(text.find("agree in their first 18"), std::string::npos) << text;
}

TEST(Check, ReportsALayoutTheMenuDoesNotReadAndAWrongRowCount) {
  TempDir dir;
  dir.write("printer.dbf", dbf_table({{"USER_NAME", 12}, {"QUE_NAME", 26}, {"X", 1}},
                                     {{"AAA", "Q1", "x"}}, kDate));
  std::string queues = dbf_table(dirtool::kQueueFields, described({"Q1"}), kDate);
  queues[4] = 2;
  dir.write("queues.dbf", queues);
  const Checked c = check(dir);
  EXPECT_EQ(c.status, 1);
  expect_lines(c.text, {"breach: printer.dbf: the fields are C(12) C(26) C(1); the menu reads "
                        "C(12) C(27) by position",
                        "breach: queues.dbf: the header counts 2 rows, the table holds 1"});
}

TEST(Check, SaysWhyALoginIsNotShownItsWholeList) {
  Rows sixty_five;
  std::vector<std::string> names;
  for (int q = 10; q < 75; ++q) {
    sixty_five.push_back({"AAA", test::numbered("Q", q)});
    names.push_back(test::numbered("Q", q));
  }
  Rows doe_among_24 = {{"!A", "Q10"}, {"!B", "Q10"}};
  for (int q = 10; q < 15; ++q) doe_among_24.push_back({"DOE", test::numbered("Q", q)});
  while (doe_among_24.size() < 24)
    doe_among_24.push_back({test::numbered("~", doe_among_24.size()), "Q10"});
  struct Case {
    Rows printers;
    std::uint32_t counted;  // the header's row count, 0 for the true one
    const char* line;
  };
  const Case cases[] = {
      {{{"AB", "Q10"}},
       0,
       "AB: misses 1 of 1 queue (Q10): a login of 1 or 2 characters never matches a row"},
      {sixty_five, 0,
       "AAA: misses 5 of 65 queues (Q70, Q71, Q72, Q73, Q74): it has more than 60 "
       "queues; the menu lists the first 60"},
      {{{"!A", "Q10"}, {"!B", "Q10"}, {"WAY", "Q10"}},
       30,
       "WAY: misses 1 of 1 queue (Q10): the lookup starts at row 23, past the end of the table"},
      {{{"!A", "Q10"}, {"!B", "Q10"}, {"!C", "Q10"}, {"AAA", "Q10"}, {"AAA", "Q11"}},
       4,
       "AAA: misses 1 of 2 queues (Q11): the lookup reads at most 4 rows and stops before its "
       "rows"},
      {doe_among_24, 0,
       "DOE: misses 2 of 5 queues (Q10, Q11): the lookup starts at row 5, after its first row "
       "3"},
      {{{"AAA", "Q10"}, {"BBB", "Q10"}, {"AAA", "Q11"}},
       0,
       "AAA: misses 1 of 2 queues (Q11): its rows are not together: printer.dbf is out of order"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_tables(dir, c.printers, described(names));
    if (c.counted) {
      std::string bytes = dir.read("printer.dbf");
      bytes[4] = static_cast<char>(c.counted);
      dir.write("printer.dbf", bytes);
    }
    const Checked checked = check(dir);
    EXPECT_EQ(checked.status, 1) << c.line;
    expect_lines(checked.text, {c.line});
  }
}

TEST(Check, TheSampleDirectoryShowsEveryLoginItsWholeList) {
  const auto run = test::run_tool({"check", std::string(QUILAN_SOURCE_DIR) + "/examples"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("breach"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("LAB7: ALL (3 queues)\n"), std::string::npos) << run.out;

  const auto json =
      test::run_tool({"check", "--json", std::string(QUILAN_SOURCE_DIR) + "/examples"});
  TempDir scratch;
  scratch.write("report.json", json.out);
  const auto parsed =
      test::run_program({QUILAN_PYTHON, "-c",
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
  const auto built = test::run_tool({"build", "printers.csv", "queues.csv", dir.path().string()},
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
}  // namespace quilan
