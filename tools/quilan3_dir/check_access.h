// The checks of who may open the tables: the menu runs as each user, so a table others
// may not read, or a folder on its way they may not enter, leaves them an empty menu.
#pragma once

#include <string>
#include <vector>

#include "tools/quilan3_dir/check_report.h"

namespace quilan::dirtool {

// The tables' files, each checked with the folders on its way (each folder once): by the
// permissions of others, so that a check run by the owner or by root warns as well.
void check_access(const std::vector<std::string>& tables, Findings& findings);

}  // namespace quilan::dirtool
