// Running quilan3-dir and the fixture scripts as programs of their own, each within a
// bounded wait.
#pragma once

#include <string>
#include <vector>

namespace quilan::test {

struct ProgramRun {
  int status;  // the exit status; -1 when it could not start or did not end in time
  std::string out, err;
};

// Runs argv[0] with these arguments, in `dir` when it is given.
ProgramRun run_program(const std::vector<std::string>& argv, const std::string& dir = "");
// The directory tool as built beside the tests.
std::string tool_path();
ProgramRun run_tool(const std::vector<std::string>& args, const std::string& dir = "");
// A program that runs beside the test, under `timeout` so that it never outlives it (or,
// not `bounded`, on its own, so that signals reach it alone); it is stopped when the object
// goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& dir, bool bounded = true);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running();
  void signal(int number);
  // Waits for its end (bounded); its exit status, or -1.
  int finish();

 private:
  int pid_;
  int status_ = -1;
};

// tests/fixtures/dbf_rows.py: a table's fields and rows as python3-dbfread reads them.
std::string dbfread_rows(const std::string& table);

}  // namespace quilan::test
