// Tables of any bytes: whatever they hold, the lookup ends, stays inside its buffers and
// goes on with what it could read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "directory/directory_state.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/directory_run.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_dir.h"

namespace quilan {
namespace {

// A number written into a table's bytes little-endian, as the header holds it.
void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(v >> (8 * b));
}
void put16(std::string& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

class AnyBytes : public ::testing::Test {
 protected:
  AnyBytes() : here(dir.path()) {
    test::write_site(dir.path(), {{"AAA", {"Q0"}}, {"LAB7", {"Q1", "Q2", "Q3"}}, {"ZED", {"Q4"}}});
    printer = dir.read("printer.dbf");
    queues = dir.read("queues.dbf");
  }
  // Every kind of login against the tables as they stand: the run ends and the list keeps
  // its bounds.
  void look_up_everyone(const std::string& what) {
    for (const char* login : {"LAB7", "AAA", "ZED", "W", "", "lab7", "\xFF\xFF\xFF"}) {
      const test::RowReads reads(40, 0);
      test::shown_to(login);
      ASSERT_GE(printer_dir.que_population, 0) << what;
      ASSERT_LE(printer_dir.que_population, 60) << what;
      ASSERT_LE(reads.rows().size(), 32767u) << what;
      for (int n = 0; n < 70; ++n) ASSERT_LT(strnlen(printer_dir.queue_mess[n], 40), 40u) << what;
      for (int n = 0; n < 60; ++n) ASSERT_LT(strnlen(printer_dir.display_line[n], 30), 30u) << what;
    }
  }
  test::TempDir dir;
  test::InDirectory here;
  std::string printer, queues;
};

using Damage = std::function<std::string(std::string)>;

// The damages done to a table: cut short, replaced whole, a 16- or 32-bit field rewritten.
Damage cut_to(std::size_t length) {
  return [=](std::string b) { return b.substr(0, std::min(length, b.size())); };
}
Damage replaced_by(std::string bytes) {
  return [=](std::string) { return bytes; };
}
Damage set16(std::size_t at, std::uint16_t v) {
  return [=](std::string b) {
    put16(b, at, v);
    return b;
  };
}
Damage set32(std::size_t at, std::uint32_t v) {
  return [=](std::string b) {
    put32(b, at, v);
    return b;
  };
}

TEST_F(AnyBytes, DamagedHeadersAndFilesThatAreNoTables) {
  struct Case {
    const char* what;
    Damage damage;
  };
  const Case cases[] = {
      {"empty file", replaced_by("")},
      {"one byte", replaced_by("\x03")},
      {"header cut at 6 bytes", cut_to(6)},
      {"header without rows", cut_to(97)},
      {"not a table", replaced_by("Printers\r\nLAB7 Q1\r\n\x1A")},
      {"len_header past the end", set16(8, 0xFFFF)},
      {"len_header 0", set16(8, 0)},
      {"no rows counted", set32(4, 0)},
      {"every row counted", set32(4, 0xFFFFFFFF)},
      {"a row cut short", [](std::string b) { return b.substr(0, b.size() - 20); }},
  };
  for (const Case& c : cases) {
    dir.write("printer.dbf", c.damage(printer));
    dir.write("queues.dbf", queues);
    look_up_everyone(std::string("printer.dbf: ") + c.what);
    dir.write("printer.dbf", printer);
    dir.write("queues.dbf", c.damage(queues));
    look_up_everyone(std::string("queues.dbf: ") + c.what);
  }
}

TEST_F(AnyBytes, WhatARowCountOfZeroOrAShortHeaderLeavesIsAnEmptyList) {
  std::string counted_none = printer;
  put32(counted_none, 4, 0);
  for (const std::string& bytes : {counted_none, printer.substr(0, 6)}) {
    dir.write("printer.dbf", bytes);
    EXPECT_TRUE(test::shown_to("LAB7").names.empty());
  }
  dir.write("printer.dbf", printer);
  dir.write("queues.dbf", queues.substr(0, 200));  // the first queue row only, cut short
  const auto shown = test::shown_to("LAB7");
  EXPECT_EQ(shown.names, (std::vector<std::string>{"Q1", "Q2", "Q3"}));
  EXPECT_EQ(shown.descriptions, (std::vector<std::string>{"", "", ""}));
}

// Random damage with a fixed seed: bytes changed anywhere, files cut anywhere.
TEST_F(AnyBytes, RandomDamage) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 300; ++round) {
    std::string p = printer, q = queues;
    std::string& target = round % 2 ? p : q;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int n = 0; n < changes; ++n)
      target[random() % target.size()] = static_cast<char>(random() % 256);
    if (round % 3 == 0) target.resize(random() % target.size());
    dir.write("printer.dbf", p);
    dir.write("queues.dbf", q);
    look_up_everyone(test::numbered("round ", round));
  }
}

}  // namespace
}  // namespace quilan
