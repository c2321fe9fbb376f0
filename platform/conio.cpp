#include "platform/conio.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace quilan {
namespace {

Platform* bound = nullptr;

// The console of the platform bound to the run.
ConsoleModel& screen() {
  return platform().screen();
}

// Writes through the console; the bell byte sounds instead of showing.
void teletype(std::string_view text) {
  for (char ch : text) {
    if (ch == '\a') platform().bell();
    screen().put(static_cast<std::uint8_t>(ch));
  }
}

// printf's conversions written at the cursor as teletype output; a longer text is cut at 511 bytes.
int vformat_to_console(const char* format, va_list args) {
  char text[512];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  if (n < 0) return n;
  teletype({text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1)});
  return n;
}

}  // namespace

void bind_platform(Platform* p) {
  bound = p;
}

Platform& platform() {
  return *bound;
}

void textcolor(int c) {
  screen().textcolor(c);
}
void textbackground(int b) {
  screen().textbackground(b);
}
void window(int left, int top, int right, int bottom) {
  screen().window(left, top, right, bottom);
}
void clrscr() {
  screen().clrscr();
}
void gotoxy(int x, int y) {
  screen().gotoxy(x, y);
}
int wherex() {
  return screen().wherex();
}
int wherey() {
  return screen().wherey();
}

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vformat_to_console(format, args);
  va_end(args);
  return n;
}

void cputs_glyphs(std::string_view text) {
  for (char ch : text) screen().put_glyph(static_cast<std::uint8_t>(ch));
}

void _setcursortype(int type) {
  screen().set_cursor_shape(type == 0 ? CursorShape::hidden : CursorShape::normal);
}

void gettext(int left, int top, int right, int bottom, void* dest) {
  screen().gettext(left, top, right, bottom, static_cast<std::uint8_t*>(dest));
}

void puttext(int left, int top, int right, int bottom, const void* src) {
  screen().puttext(left, top, right, bottom, static_cast<const std::uint8_t*>(src));
}

int getch() {
  return platform().read_key();
}

int getch_whole() {
  const int code = getch();
  if (code == 0) getch();
  return code;
}

bool kbhit() {
  return platform().key_waiting();
}

void read_line(char* dest, int max, void (*refused)()) {
  int len = 0;
  for (;;) {
    const int code = getch_whole();
    if (code == '\r' || code == '\n') break;
    if (code == 0) continue;
    if (code == '\b' || code == 0x7F) {
      if (len > 0) {
        --len;
        teletype("\b \b");
      }
      continue;
    }
    if (len == max) {
      refused();
      continue;
    }
    dest[len++] = static_cast<char>(code);
    screen().put_glyph(static_cast<std::uint8_t>(code));
  }
  dest[len] = '\0';
}

void sound(unsigned hz) {
  platform().sound(hz);
}
void nosound() {
  platform().nosound();
}
void delay(unsigned ms) {
  platform().delay(ms);
}
void gettime(time* t) {
  platform().gettime(t);
}
void getdate(date* d) {
  platform().getdate(d);
}

int printf_stdout(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return n;
  std::string_view rest(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
  constexpr std::string_view kClear = "\x1b[2J";
  for (auto at = rest.find(kClear); at != std::string_view::npos; at = rest.find(kClear)) {
    teletype(rest.substr(0, at));
    screen().reset_screen();
    rest.remove_prefix(at + kClear.size());
  }
  teletype(rest);
  return n;
}

const char* getenv_value(const char* name) {
  return platform().getenv(name);
}
int getdisk() {
  return platform().current_drive();
}
int system_command(const char* line) {
  return platform().run_command(line);
}
void keep_command_cursor() {
  platform().keep_command_cursor();
}

void exit_program(int status, std::string for_stderr) {
  throw ProgramExit{status, std::move(for_stderr)};
}

}  // namespace quilan
