// The tables against the print server: what they list that the server refuses, and what
// the server lets their logins use that they leave out.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/quilan3_dir/table_place.h"

namespace quilan::dirtool {

// What a pair of tables lists, in UTF-8; queues by the key names compare by.
struct ListedDirectory {
  std::map<std::string, std::string> queues;  // key -> name
  std::map<std::string, std::map<std::string, std::string>> queues_of_login;
};
// None, said on `err`, when a table cannot be opened or read.
std::optional<ListedDirectory> listed_directory(const TablePlace& place, std::ostream& err);

struct CheckCupsOptions {
  bool json = false;
  std::string dir;  // empty: where the menu finds the tables
};
// None for arguments it does not take.
std::optional<CheckCupsOptions> check_cups_options(const std::vector<std::string>& args);

// quilan3-dir check --cups [--json] [DIR]. Exit status: 0 the tables agree with the
// server, 1 they differ, 2 usage, a table or the server could not be read.
int check_cups_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quilan::dirtool
