// A check's report for people (one line each) and for scripts (JSON).
#pragma once

#include <ostream>

#include "tools/quilan3_dir/check_report.h"

namespace quilan::dirtool {

void print_report(const CheckReport& report, std::ostream& out);
// The findings alone, for a build that went well.
void print_findings(const CheckReport& report, std::ostream& out);
void print_json(const CheckReport& report, std::ostream& out);

}  // namespace quilan::dirtool
