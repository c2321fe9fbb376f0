/*
 * Turns findings and login reports into an exit status, and keeps a report short by storing the
 * first ten findings of each kind and counting the rest.
 */
#include "tools/quilan3_dir/check_report.h"

#include <algorithm>

namespace quilan::dirtool {

int CheckReport::status() const {
  if (!refused.empty()) return 2;
  // Warnings and notes leave the status at 0.
  const bool broken = std::any_of(findings.begin(), findings.end(),
                                  [](const Finding& f) { return f.level == Level::breach; });
  const bool partial =
      std::any_of(logins.begin(), logins.end(), [](const LoginReport& l) { return !l.whole(); });
  return broken || partial ? 1 : 0;
}

// To be called once, after the last finding is added: 13 of a kind give ten findings and then "3
// more like the above".
void Findings::count_the_rest() {
  for (const auto& [kind, seen] : seen_)
    if (seen.count > kFindingsOfAKind)
      out_.push_back({seen.level, std::to_string(seen.count - kFindingsOfAKind) +
                                      " more like the above: " + kind});
}

void Findings::add(Level level, const char* kind, const std::string& text) {
  Seen& seen = seen_.try_emplace(kind, Seen{level}).first->second;
  if (++seen.count <= kFindingsOfAKind) out_.push_back({level, text});
}

}  // namespace quilan::dirtool
