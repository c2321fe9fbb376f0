#include "platform/conio.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace quilan {
namespace {

Platform* bound = nullptr;

// The console of the platform bound to the run.
ConsoleModel& screen() {
  return platform().screen();
}

// The most of one formatted write that reaches the console.
constexpr std::size_t kShownBytes = 511;

// Teletype output to the console, as much of it as a formatted write shows; the bell byte
// sounds instead of showing. The length is counted whole.
class ConsoleText {
 public:
  ConsoleText() : platform_(platform()), console_(platform_.screen()) {}

  void add(char ch) {
    if (length_++ >= kShownBytes) return;
    if (ch == '\a') platform_.bell();
    console_.put(static_cast<std::uint8_t>(ch));
  }
  void add(std::string_view piece) {
    for (char ch : piece) add(ch);
  }
  void pad(std::size_t blanks) {
    while (blanks-- > 0) add(' ');
  }
  // printf's count: -1 beyond what an int holds.
  int length() const { return length_ > INT_MAX ? -1 : static_cast<int>(length_); }

 private:
  Platform& platform_;
  ConsoleModel& console_;
  std::size_t length_ = 0;
};

void teletype(std::string_view text) {
  ConsoleText out;
  out.add(text);
}

// Whether every conversion in `format` is one of those the program's own texts use,
// which write_by_hand formats as printf does: %d, %i, %c and %s, each with the flag '-'
// and a width of up to four digits, and %%. The boxes are drawn a character per call,
// where vsnprintf's general machinery costs far more than the character. Anything else
// (another flag, '*', a precision, a size, another conversion) is left to vsnprintf.
bool by_hand(const char* format) {
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%') continue;
    ++at;
    if (*at == '%') continue;
    if (*at == '-') ++at;
    if (*at == '0') return false;  // the zero flag
    const char* const width = at;
    while (*at >= '0' && *at <= '9') ++at;
    if (at - width > 4) return false;
    if (*at != 'd' && *at != 'i' && *at != 'c' && *at != 's') return false;
  }
  return true;
}

// The digits of value as %d writes them, at the end of `digits`.
std::string_view decimal(int value, char (&digits)[12]) {
  auto magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char* at = std::end(digits);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
  return {at, static_cast<std::size_t>(std::end(digits) - at)};
}

// A format that by_hand accepts, straight to the console.
int write_by_hand(const char* format, va_list args) {
  ConsoleText out;
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%') {
      out.add(*at);
      continue;
    }
    ++at;
    if (*at == '%') {
      out.add('%');
      continue;
    }
    const bool left = *at == '-';
    if (left) ++at;
    std::size_t width = 0;
    for (; *at >= '0' && *at <= '9'; ++at) width = width * 10 + static_cast<std::size_t>(*at - '0');
    char digits[12];
    std::string_view piece;
    if (*at == 'c') {
      digits[0] = static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
      piece = {digits, 1};
    } else if (*at == 's') {
      const char* text = va_arg(args, const char*);
      piece = text != nullptr ? text : "(null)";
    } else {
      piece = decimal(va_arg(args, int), digits);
    }
    const std::size_t blanks = width > piece.size() ? width - piece.size() : 0;
    if (!left) out.pad(blanks);
    out.add(piece);
    if (left) out.pad(blanks);
  }
  return out.length();
}

// Any other format, through vsnprintf.
int write_formatted(const char* format, va_list args) {
  char text[kShownBytes + 1];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  if (n < 0) return n;
  teletype({text, std::min(static_cast<std::size_t>(n), kShownBytes)});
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
  const int n = by_hand(format) ? write_by_hand(format, args) : write_formatted(format, args);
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
  char text[kShownBytes + 1];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return n;
  std::string_view rest(text, std::min(static_cast<std::size_t>(n), kShownBytes));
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
