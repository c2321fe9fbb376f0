/*
 * Plays a scripted run: keys, clock, environment and commands come from what was set up, and what
 * the program does is recorded. Time is the counter now_, which advance moves as the program
 * polls, reads, pauses or delays, so waiting takes no real time. keys_ holds codes in order of
 * arrival; reading moves time to the front one and removes it. Screens are copied at the requested
 * times, at each code read and before each command. Polling or reading with no keys left, or
 * passing the limit of virtual time, throws ScriptExhausted.
 */
#include "platform/virtual_console.h"

#include <algorithm>
#include <cstdlib>

namespace quilan {
namespace {

// A run that has waited this long in virtual time is stuck, not slow.
constexpr unsigned long kVirtualTimeLimitMs = 48UL * 3600 * 1000;
constexpr unsigned long kSecondMs = 1000;

struct NamedKey {
  const char* name;
  int first, second;  // first 0: a two-code key
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13, -1},  {"Esc", 27, -1},   {"Tab", 9, -1},    {"BS", 8, -1},     {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},    {"F3", 0, 0x3D},   {"F4", 0, 0x3E},   {"F5", 0, 0x3F},   {"F6", 0, 0x40},
    {"F7", 0, 0x41},    {"F8", 0, 0x42},   {"F9", 0, 0x43},   {"F10", 0, 0x44},  {"F11", 0, 0x85},
    {"F12", 0, 0x86},   {"Home", 0, 0x47}, {"Up", 0, 0x48},   {"PgUp", 0, 0x49}, {"Left", 0, 0x4B},
    {"Right", 0, 0x4D}, {"End", 0, 0x4F},  {"Down", 0, 0x50}, {"PgDn", 0, 0x51}, {"Ins", 0, 0x52},
    {"Del", 0, 0x53},
};

}  // namespace

// Outside braces each byte is its own code, so "a{F1}" gives 97, 0, 0x3B. An opening brace always
// starts a name; to type one, write {0x7B}.
std::vector<int> VirtualConsole::codes(const std::string& keys) {
  std::vector<int> out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '{') {
      out.push_back(static_cast<unsigned char>(keys[i]));
      continue;
    }
    const auto close = keys.find('}', i);
    if (close == std::string::npos) throw std::invalid_argument("unclosed key name in " + keys);
    const std::string name = keys.substr(i + 1, close - i - 1);
    i = close;
    if (name.rfind("0x", 0) == 0) {
      // Only the low byte is kept: {0x141} gives 0x41.
      out.push_back(static_cast<int>(std::strtol(name.c_str() + 2, nullptr, 16)) & 0xFF);
      continue;
    }
    bool found = false;
    for (const NamedKey& key : kNamedKeys) {
      if (name != key.name) continue;
      out.push_back(key.first);
      if (key.second >= 0) out.push_back(key.second);
      found = true;
    }
    if (!found) throw std::invalid_argument("unknown key name {" + name + "}");
  }
  return out;
}

void VirtualConsole::type_ahead(const std::string& keys) {
  arrive_at(0, keys);
}

void VirtualConsole::arrive_at(unsigned long ms, const std::string& keys) {
  auto at = keys_.begin();
  while (at != keys_.end() && at->at <= ms) ++at;
  // Inserting after the keys of the same or an earlier time, and stepping past each new code,
  // keeps keys_ sorted and the codes of one string in order.
  for (int code : codes(keys)) at = std::next(keys_.insert(at, {ms, code}));
}

void VirtualConsole::set_time(int hour, int minute, int second, int hundredths) {
  start_of_day_ms_ =
      ((static_cast<unsigned long>(hour) * 60 + minute) * 60 + second) * 1000 + hundredths * 10;
}

void VirtualConsole::set_date(int year, int month, int day) {
  // The fields of date run year, day, month.
  date_ = {static_cast<std::int16_t>(year), static_cast<std::int8_t>(day),
           static_cast<std::int8_t>(month)};
}

void VirtualConsole::set_env(const std::string& name, const std::string& value) {
  env_[name] = value;
}

void VirtualConsole::unset_env(const std::string& name) {
  env_.erase(name);
}

void VirtualConsole::set_drive(char letter) {
  drive_ = letter;
}

void VirtualConsole::set_command_runner(std::function<int(const char*)> runner) {
  runner_ = std::move(runner);
}

std::vector<int> VirtualConsole::unread_keys() const {
  std::vector<int> out;
  for (const Arrival& a : keys_) out.push_back(a.code);
  return out;
}

// Must run before the screen can change or time moves on: the screen as it stands is what was
// showing at each due time.
void VirtualConsole::take_snapshots(unsigned long until) {
  for (auto it = snapshot_times_.begin(); it != snapshot_times_.end();) {
    if (*it > until) {
      ++it;
      continue;
    }
    const ConsoleModel& s = screen();
    snapshots_.push_back({*it, s.cells(), s.cursor_column(), s.cursor_row(), s.cursor_shape()});
    it = snapshot_times_.erase(it);
  }
}

void VirtualConsole::advance(unsigned long ms) {
  take_snapshots(now_ + ms);
  now_ += ms;
  if (now_ > kVirtualTimeLimitMs)
    throw ScriptExhausted("the program ran for two virtual days without ending");
}

bool VirtualConsole::key_waiting() {
  if (keys_.empty())
    throw ScriptExhausted("the program waits for a key, and the script has no more keys");
  if (keys_.front().at <= now_) {
    take_snapshots(now_);
    return true;
  }
  // An unsuccessful poll costs a millisecond, so a loop that only polls still reaches the next
  // key: with one due at 5 and now_ at 3, the first call gives false and the second true.
  advance(1);
  return keys_.front().at <= now_;
}

int VirtualConsole::read_key() {
  if (keys_.empty())
    throw ScriptExhausted("the program reads a key, and the script has no more keys");
  if (keys_.front().at > now_) advance(keys_.front().at - now_);
  take_snapshots(now_);
  // Recorded for each code, so a two-code key leaves two screens.
  at_reads_.push_back(screen().cells());
  const int code = keys_.front().code;
  keys_.pop_front();
  return code;
}

void VirtualConsole::delay(unsigned ms) {
  advance(ms);
}

void VirtualConsole::advance_until_key(unsigned long end) {
  // A key that has already arrived counts as arriving now; without the max, end - now_ would wrap
  // below zero. With now_ 200, end 1200 and a key at 500, time moves by 300.
  if (!keys_.empty()) end = std::min(end, std::max(keys_.front().at, now_));
  advance(end - now_);
}

void VirtualConsole::pause_until_key(unsigned ms) {
  advance_until_key(now_ + ms);
}

void VirtualConsole::pause_until_key_or_second() {
  // The rest of the current clock second: at 12340 ms it is 660, and exactly on a second a full
  // 1000.
  advance_until_key(now_ + kSecondMs - (start_of_day_ms_ + now_) % kSecondMs);
}

void VirtualConsole::end_tone() {
  // A tone is logged only when it ends, since its length is known only then; a new sound ends the
  // one before it.
  if (sounding_) tones_.push_back({sound_hz_, static_cast<unsigned>(now_ - sound_since_)});
  sounding_ = false;
}

void VirtualConsole::sound(unsigned hz) {
  end_tone();
  sounding_ = true;
  sound_hz_ = hz;
  sound_since_ = now_;
}

void VirtualConsole::nosound() {
  end_tone();
}

void VirtualConsole::bell() {
  tones_.push_back({0, 0});
}

void VirtualConsole::gettime(time* t) {
  // The clock wraps at midnight: 23:59:59.50 plus 600 ms reads 0:00:00.10. The date stays as set.
  const unsigned long ms = (start_of_day_ms_ + now_) % (24UL * 3600 * 1000);
  t->ti_hour = static_cast<std::uint8_t>(ms / 3600000);
  t->ti_min = static_cast<std::uint8_t>(ms / 60000 % 60);
  t->ti_sec = static_cast<std::uint8_t>(ms / 1000 % 60);
  t->ti_hund = static_cast<std::uint8_t>(ms / 10 % 100);
}

void VirtualConsole::getdate(date* d) {
  *d = date_;
}

const char* VirtualConsole::getenv(const char* name) {
  const auto it = env_.find(name);
  // The pointer is into env_, so it holds only until that variable is set again or erased.
  return it == env_.end() ? nullptr : it->second.c_str();
}

int VirtualConsole::run_command(const char* line) {
  take_snapshots(now_);
  // The screen is copied before the runner is called, so it shows what the program left for the
  // command. With no runner set, command_status_ is the result.
  commands_.push_back({line, screen().cells()});
  return runner_ ? runner_(line) : command_status_;
}

}  // namespace quilan
