// The services the program needs from the machine it runs on. The terminal presenter and
// the virtual console of the tests are the two implementations; the program's logic sees
// only this interface, through the DOS-style calls of conio.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console_model.h"
#include "platform/dos_time.h"

namespace quilan {

class Platform {
 public:
  virtual ~Platform() = default;

  // The console the program writes to and the presenter shows.
  ConsoleModel& screen() { return screen_; }

  // Keyboard: codes 0 to 255; a function, paging or arrow key is queued as 0 and then
  // its second code. read_key blocks; the presenter shows the screen before any wait.
  virtual bool key_waiting() = 0;
  virtual int read_key() = 0;

  // A pause in which keys typed stay typed ahead.
  virtual void delay(unsigned ms) = 0;
  // A pause of `ms` that ends as soon as a key is waiting (at once if one already is).
  virtual void pause_until_key(unsigned ms) = 0;
  // The clock's pause while nothing shown but the time of day can change: it ends as soon
  // as a key is waiting, or when the time of day next reaches a whole second.
  virtual void pause_until_key_or_second() = 0;
  // The speaker's tone, on until nosound, and the bell that a BEL written rings.
  virtual void sound(unsigned hz) = 0;
  virtual void nosound() = 0;
  virtual void bell() = 0;

  // The time of day and the date, as DOS gives them.
  virtual void gettime(time* t) = 0;
  virtual void getdate(date* d) = 0;

  // A variable of the run's environment; null when it is not set.
  virtual const char* getenv(const char* name) = 0;
  virtual int current_drive() = 0;  // 0 stands for A

  // Runs one command line to its end in the same console; returns its status.
  virtual int run_command(const char* line) = 0;
  // The run ends with the cursor where the last command left it, below that command's
  // output, instead of where the console has it.
  virtual void keep_command_cursor() = 0;

 private:
  ConsoleModel screen_;
};

// Ends the run with an exit status: thrown by exit_program, caught where the run began,
// so that a test can run the program more than once in one process.
struct ProgramExit {
  int status;
  // Lines for standard error, each ending in a line feed: written only once the terminal
  // is given back, where the user can read them and they spoil no screen.
  std::string for_stderr = {};
};

// Ends the run where it stands, by throwing ProgramExit to where the run began.
[[noreturn]] void exit_program(int status, std::string for_stderr = {});

}  // namespace quilan
