// The tool's worked-out lookup and merge agree with the menu's own, run on the same files:
// random tables sorted and not, with header counts true, short, long and absurd, with and
// without the end marker.
#include "tools/quilan3_dir/menu_model.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/files.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"
#include "tools/quilan3_dir/menu_view.h"

namespace quilan {
namespace {

using dirtool::load_table;
using dirtool::MenuModel;

// `from` must hold at least one entry, as the index is a remainder by its size.
std::string pick(std::mt19937& random, const std::vector<std::string>& from) {
  return from[random() % from.size()];
}

// A header count near the rows present, or far from it.
std::uint32_t count_near(std::mt19937& random, std::size_t rows) {
  // Half the draws, 3 to 5, take the default and give the true count; 0, 1 and 2 each give one
  // kind of wrong count.
  switch (random() % 6) {
    case 0:
      return static_cast<std::uint32_t>(rows + random() % 4);
    case 1:
      // With three rows or fewer the count is 0, since taking up to 3 away could wrap below zero;
      // with 4 rows it is 1 to 4.
      return static_cast<std::uint32_t>(rows > 3 ? rows - random() % 4 : 0);
    case 2:
      return 0xFFFFFFF0u + random() % 16;  // the estimate's offsets wrap
    default:
      return static_cast<std::uint32_t>(rows);
  }
}

// A dbf header keeps its row count in bytes 4 to 7, lowest byte first: 300 is 0x12C, stored as 2C
// 01 00 00. The table must already have its header.
void set_count(std::string& table, std::uint32_t count) {
  for (int b = 0; b < 4; ++b) table[4 + b] = static_cast<char>(count >> (8 * b));
}

// Drops the end marker, or leaves a few bytes of a row after it.
void vary_end(std::mt19937& random, std::string& table) {
  if (random() % 4 == 0) table.pop_back();
  // Drawn apart from the line above, so the stray bytes may follow the end marker or come straight
  // after the last row.
  if (random() % 4 == 0) table += std::string(1 + random() % 50, 'Z');
}

// The seed is fixed, so the table number in a failure message names the same table on the next
// run.
TEST(MenuModel, ListsWhatTheMenuListsOnRandomTables) {
  test::TempDir dir;
  std::mt19937 random(11);
  // The last login has 13 characters: rows hold it cut to 12, but it is looked up whole. "LAB7 "
  // differs from "LAB7" by its trailing space alone.
  const std::vector<std::string> logins = {"AAA", "ABE", "BOB",   "LAB7", "LAB8",         "MAX",
                                           "Mia", "SUE", "WAY",   "ZED",  "ab",           "zoe",
                                           "!X",  "~Z",  "LAB7 ", "",     "ABCDEFGHIJKLM"};
  // Q2 and q2 differ only in case, and the two long names only in their 20th character.
  const std::vector<std::string> queues = {
      "Q1", "Q2", "q2", "Q3", "ABCDEFGHIJKLMNOPQRS1", "ABCDEFGHIJKLMNOPQRS2", "ZZ", "A", ""};
  for (int table = 0; table < 400; ++table) {
    std::vector<test::PrinterRow> printer_rows;
    // One table in five may have up to 399 rows, the others at most 39; either may have none.
    const std::size_t n = random() % (random() % 5 == 0 ? 400 : 40);
    for (std::size_t r = 0; r < n; ++r)
      printer_rows.push_back({pick(random, logins).substr(0, 12), pick(random, queues)});
    if (random() % 3 != 0)
      std::sort(printer_rows.begin(), printer_rows.end(), [](const auto& a, const auto& b) {
        // Padded and cut to 12 characters, the names compare as the column holds them, so "LAB7"
        // and "LAB7 " are equal keys.
        return (a.user_name + std::string(12, ' ')).substr(0, 12) <
               (b.user_name + std::string(12, ' ')).substr(0, 12);
      });
    std::vector<test::QueueRow> queue_rows;
    const std::size_t q = random() % 12;
    for (std::size_t r = 0; r < q; ++r)
      queue_rows.push_back({test::numbered("L", r), test::numbered("M", r), pick(random, queues)});
    if (random() % 3 != 0)
      std::sort(queue_rows.begin(), queue_rows.end(), [](const auto& a, const auto& b) {
        // Copies are put in upper case for the comparison only; the rows keep their own case, and
        // Q2 and q2 sort as equals.
        std::string x = a.que_name, y = b.que_name;
        for (char& c : x) c = static_cast<char>(std::toupper(c));
        for (char& c : y) c = static_cast<char>(std::toupper(c));
        return x < y;
      });
    std::string printer = test::printer_table(printer_rows);
    std::string queue = test::queues_table(queue_rows);
    set_count(printer, count_near(random, n));
    set_count(queue, count_near(random, q));
    vary_end(random, printer);
    vary_end(random, queue);
    dir.write("printer.dbf", printer);
    dir.write("queues.dbf", queue);

    const int p = open_table("printer.dbf", dir.path().c_str());
    const int s = open_table("queues.dbf", dir.path().c_str());
    std::string error;
    const auto printer_table = load_table(p, "printer.dbf", error);
    const auto queues_table = load_table(s, "queues.dbf", error);
    // The model is built from both images, so the test stops here if either table failed to load.
    ASSERT_TRUE(printer_table && queues_table);
    MenuModel model(printer_table->image, queues_table->image);
    for (const std::string& login : logins) {
      const std::vector<ShownQueue> menu = menu_view(login, p, s);
      const std::vector<ShownQueue> worked_out = model.shown(login);
      // A difference in length ends the test, because the loop below indexes both lists by the
      // menu's size.
      ASSERT_EQ(worked_out.size(), menu.size()) << "table " << table << " login '" << login << "'";
      for (std::size_t e = 0; e < menu.size(); ++e) {
        EXPECT_EQ(worked_out[e].name, menu[e].name) << "table " << table << " login " << login;
        EXPECT_EQ(worked_out[e].description, menu[e].description)
            << "table " << table << " login " << login << " entry " << e;
      }
    }
    close_table(p);
    close_table(s);
  }
}

}  // namespace
}  // namespace quilan
