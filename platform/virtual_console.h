// The platform of the tests: scripted keys, a virtual clock, recorded tones and commands,
// and snapshots of the screen. Nothing here touches a terminal or starts a process,
// unless a test hands it a command runner.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace quilan {

// Thrown when the program waits for a key that the script will never deliver.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Tone {
  unsigned hz;  // 0 for the bell
  unsigned ms;
  friend bool operator==(const Tone&, const Tone&) = default;
};

struct CommandRun {
  std::string line;
  Grid screen;  // the console as the command started
};

struct Snapshot {
  unsigned long at_ms;
  Grid cells;
  int cursor_column, cursor_row;
  CursorShape shape;
};

class VirtualConsole : public Platform {
 public:
  // Keys written naturally: plain characters stand for themselves, and braces name the
  // others: {Enter} {Esc} {Tab} {BS} {F1}..{F12} {Home} {End} {PgUp} {PgDn} {Up} {Down}
  // {Left} {Right} {Ins} {Del}, or {0x41} for any code. Two-code keys become 0 and code.
  static std::vector<int> codes(const std::string& keys);

  // Keys waiting before the program starts.
  void type_ahead(const std::string& keys);
  // Keys that arrive at a virtual time, in ms from the start of the run.
  void arrive_at(unsigned long ms, const std::string& keys);

  // The time of day and the date at virtual time 0.
  void set_time(int hour, int minute, int second, int hundredths = 0);
  void set_date(int year, int month, int day);
  void set_env(const std::string& name, const std::string& value);
  void unset_env(const std::string& name);
  void set_drive(char letter);
  // Runs every command through `runner` as well as recording it; without one, commands
  // are recorded only and return `status`.
  void set_command_runner(std::function<int(const char*)> runner);
  void set_command_status(int status) { command_status_ = status; }

  // A snapshot of the screen as it stands at a virtual time: taken at the first wait
  // (key test, key read, delay or command) that spans or follows that moment.
  void snapshot_at(unsigned long ms) { snapshot_times_.push_back(ms); }

  unsigned long now_ms() const { return now_; }
  const std::vector<Tone>& tones() const { return tones_; }
  const std::vector<CommandRun>& commands() const { return commands_; }
  const std::vector<Snapshot>& snapshots() const { return snapshots_; }
  // The screen as it stood at each key read, in order.
  const std::vector<Grid>& screens_at_reads() const { return at_reads_; }
  // Codes still waiting or still to arrive.
  std::vector<int> unread_keys() const;

  bool key_waiting() override;
  int read_key() override;
  void delay(unsigned ms) override;
  void pause_until_key(unsigned ms) override;
  void pause_until_key_or_second() override;
  void sound(unsigned hz) override;
  void nosound() override;
  void bell() override;
  void gettime(time* t) override;
  void getdate(date* d) override;
  const char* getenv(const char* name) override;
  int current_drive() override { return drive_ - 'A'; }
  int run_command(const char* line) override;
  void keep_command_cursor() override { command_cursor_kept_ = true; }
  bool command_cursor_kept() const { return command_cursor_kept_; }

 private:
  struct Arrival {
    unsigned long at;
    int code;
  };
  // Virtual time on by `ms`, taking the snapshots it passes; a run past the limit is stuck.
  void advance(unsigned long ms);
  // Advances to `end`, or sooner to the moment the next key is waiting.
  void advance_until_key(unsigned long end);
  // The snapshots asked for at or before `until`, of the screen as it stands now.
  void take_snapshots(unsigned long until);
  // Records the tone sounding, if one is, with the time it has sounded.
  void end_tone();

  std::deque<Arrival> keys_;
  unsigned long now_ = 0;
  unsigned long start_of_day_ms_ = 9UL * 3600 * 1000;
  date date_{2026, 22, 12};
  std::map<std::string, std::string> env_;
  char drive_ = 'C';
  std::function<int(const char*)> runner_;
  int command_status_ = 0;

  std::vector<Tone> tones_;
  bool sounding_ = false;
  unsigned sound_hz_ = 0;
  unsigned long sound_since_ = 0;

  std::vector<CommandRun> commands_;
  bool command_cursor_kept_ = false;
  std::vector<unsigned long> snapshot_times_;
  std::vector<Snapshot> snapshots_;
  std::vector<Grid> at_reads_;
};

}  // namespace quilan
