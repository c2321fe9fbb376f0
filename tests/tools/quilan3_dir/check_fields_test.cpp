// check's fields: queues without a row, names longer than the menu's command line takes
// or shared in 18 characters, messages longer than the menu shows.
#include "tools/quilan3_dir/check_fields.h"

#include <gtest/gtest.h>

#include "tests/support/dbf_bytes.h"
#include "tests/tools/quilan3_dir/check_run.h"
#include "tests/tools/quilan3_dir/tool_run.h"

namespace quilan::test {
namespace {

TEST(CheckFields, ReportsNamedQueuesWithoutARowOrLongerThanTheCommandLineTakes) {
  TempDir dir;
  write_site_breaking_the_rules(dir);
  expect_lines(check(dir).text,
               {"breach: queue \"NOWHERE\" has no row in queues.dbf (login \"DDD\" names it)",
                "warning: queue \"ABCDEFGHIJKLMNOPQRSTUVW\" is longer than 19 characters: the "
                "menu's command line names it \"ABCDEFGHIJKLMNOPQRS\""});
}

// Named by two logins, with one row between them: the merge describes both by that row.
TEST(CheckFields, WarnsOfNamedQueuesThatShareARowByTheirFirst18Characters) {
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

TEST(CheckFields, WarnsOfMessagesLongerThanTheMenuShows) {
  TempDir dir;
  dir.write("printer.dbf", printer_table({{"LAB7", "Q1"}}));
  dir.write("queues.dbf", queues_table({{"L", "123456789012345678901234567890ABC", "Q1"}}));
  EXPECT_NE(run_tool({"check", dir.path().string()})
                .out.find("warning: queues.dbf row 1: the message of queue \"Q1\" has 33 "
                          "characters; the menu shows the first 30, "
                          "\"123456789012345678901234567890\""),
            std::string::npos);
}

}  // namespace
}  // namespace quilan::test
