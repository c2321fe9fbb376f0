// What a check finds: its findings, a kind at a time, and what the menu shows each login.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quilan::dirtool {

enum class Level { breach, warning, note };

struct Finding {
  Level level;
  std::string text;  // UTF-8, safe for a terminal
};

struct LoginReport {
  std::string login;                     // as stored, blanks cut
  std::size_t queues = 0;                // its rows in printer.dbf
  std::size_t shown = 0;                 // the entries the menu lists
  std::vector<std::string> missed;       // its queues the menu does not list
  std::vector<std::string> undescribed;  // listed without their own description: "queue: why"
  std::string why;                       // why queues are missed; empty when none are
  // Every queue listed, each with its own description.
  bool whole() const { return missed.empty() && undescribed.empty(); }
};

struct CheckReport {
  std::size_t printer_rows = 0, filler_rows = 0, queue_rows = 0;
  std::size_t login_count = 0;  // in printer.dbf; `logins` holds those looked up
  // The first findings of each kind, then one finding that counts the rest of the kind.
  std::vector<Finding> findings;
  std::vector<LoginReport> logins;
  std::string refused;  // why the tables were not read at all; empty when they were
  // 0 when every login is shown its whole list with descriptions and no rule is broken,
  // 1 when not, 2 when the tables were not read.
  int status() const;
};

// The findings of one kind that a report gives one by one; the rest are counted.
inline constexpr std::size_t kFindingsOfAKind = 10;

// Each finding under a kind: the first few of a kind are kept, the rest counted, so that
// a table broken on every row gives a report of a few lines.
class Findings {
 public:
  explicit Findings(std::vector<Finding>& out) : out_(out) {}
  void breach(const char* kind, const std::string& text) { add(Level::breach, kind, text); }
  void warning(const char* kind, const std::string& text) { add(Level::warning, kind, text); }
  void note(const char* kind, const std::string& text) { add(Level::note, kind, text); }
  // One finding for each kind that had more than it kept.
  void count_the_rest();

 private:
  struct Seen {
    Level level;
    std::size_t count = 0;
  };
  // Keeps the first kFindingsOfAKind findings of a kind and counts every one.
  void add(Level level, const char* kind, const std::string& text);
  std::vector<Finding>& out_;
  std::map<std::string, Seen> seen_;
};

}  // namespace quilan::dirtool
