// The tables against the print server: what they list that the server refuses, and what
// the server lets their logins use that they leave out.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "tools/quilan3_dir/table_place.h"

namespace quilan::dirtool {

// What a pair of tables lists, in UTF-8; queues by the key names compare by.
struct ListedDirectory {
  std::map<std::string, std::string> queues;  // key -> name
  std::map<std::string, std::map<std::string, std::string>> queues_of_login;
};
// None, said on `err`, when a table cannot be opened or read.
std::optional<ListedDirectory> listed_directory(const TablePlace& place, std::ostream& err);

// quilan3-dir check --cups [--json] [DIR]: the tables of `place` against the server, as
// JSON or as text. Exit status: 0 the tables agree with the server, 1 they differ, 2 a
// table or the server could not be read.
int check_cups_command(const TablePlace& place, bool json, std::ostream& out, std::ostream& err);

}  // namespace quilan::dirtool
