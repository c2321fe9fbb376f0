// Helpers of the directory tests: the list a login is shown, the rows read, the drive
// map of the process environment, and tables written by an independent dBASE writer.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"

namespace quilan::test {

// What get_ques leaves for a login, read from the tables the current directory offers.
struct Shown {
  std::vector<std::string> names;         // display_line entries, trailing blanks cut
  std::vector<std::string> descriptions;  // queue_mess entries as built
};
// Start-up's reading of the directory for `login`, without the screens.
Shown shown_to(const std::string& login);

// The blocks of one length read while it lives, as row numbers of a table whose header
// is `header_length` bytes long (the block of row r starts at header_length + 1 + r * length).
class RowReads {
 public:
  RowReads(std::size_t block_length, long header_length);
  ~RowReads();
  const std::vector<long>& rows() const { return rows_; }

 private:
  std::vector<long> rows_;
};

// Runs tests/fixtures/dbf_site.py: writes printer.dbf and queues.dbf into `dir` from its
// tab-separated row lines with python3-dbf.
void python_site(const std::filesystem::path& dir, const std::string& rows);

// The text without its trailing blanks.
std::string rtrim(std::string text);

}  // namespace quilan::test
