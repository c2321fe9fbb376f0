#include "platform/conio.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace quilan {
namespace {

Platform* bound = nullptr;

ConsoleModel& screen() {
  return platform().screen();
}

// Writes through the console; the bell byte sounds instead of showing.
void teletype(std::string_view text) {
  Platform& p = platform();
  ConsoleModel& console = p.screen();
  for (char ch : text) {
    if (ch == '\a') p.bell();
    console.put(static_cast<std::uint8_t>(ch));
  }
}

// One formatted write: the bytes shown (at most kShown) and the count of all it formatted.
class Formatted {
 public:
  static constexpr std::size_t kShown = 511;

  void add(char ch) {
    if (length_ < kShown) text_[length_] = ch;
    ++length_;
  }
  void add(std::string_view piece) {
    for (char ch : piece) add(ch);
  }
  void pad(std::size_t blanks) {
    while (blanks-- > 0) add(' ');
  }
  // The whole of it through vsnprintf instead; false when the format is refused.
  bool format_in_full(const char* format, va_list args) {
    const int n = std::vsnprintf(text_, sizeof text_, format, args);
    if (n < 0) return false;
    length_ = static_cast<std::size_t>(n);
    return true;
  }
  std::string_view shown() const { return {text_, std::min(length_, kShown)}; }
  int length() const { return static_cast<int>(length_); }

 private:
  char text_[kShown + 1];
  std::size_t length_ = 0;
};

// Widths beyond this are left to vsnprintf, which refuses the absurd ones.
constexpr long kWidestByHand = 9999;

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

// The conversions the program's own texts use, %d, %c, %s and %%, with the flag '-' and a
// width (digits or '*'), formatted as printf does; false at anything else (another flag
// or conversion, a precision, a size), which is then left to vsnprintf whole. The boxes
// are drawn a character per call, where vsnprintf's general machinery costs far more
// than the character.
bool format_by_hand(const char* format, va_list args, Formatted& out) {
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
    bool left = *at == '-';
    if (left) ++at;
    long width = 0;
    if (*at == '*') {
      width = va_arg(args, int);
      left = left || width < 0;
      width = width < 0 ? -width : width;
      ++at;
    } else if (*at != '0') {
      for (; *at >= '0' && *at <= '9'; ++at) {
        width = width * 10 + (*at - '0');
        if (width > kWidestByHand) return false;
      }
    }
    if (width > kWidestByHand) return false;
    char digits[12];
    std::string_view piece;
    switch (*at) {
      case 'd':
      case 'i':
        piece = decimal(va_arg(args, int), digits);
        break;
      case 'c':
        digits[0] = static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
        piece = {digits, 1};
        break;
      case 's':
        if (const char* text = va_arg(args, const char*))
          piece = text;
        else
          piece = "(null)";
        break;
      default:
        return false;
    }
    const std::size_t blanks = static_cast<std::size_t>(width) > piece.size()
                                   ? static_cast<std::size_t>(width) - piece.size()
                                   : 0;
    if (!left) out.pad(blanks);
    out.add(piece);
    if (left) out.pad(blanks);
  }
  return true;
}

// False when vsnprintf refuses the format.
bool format_into(Formatted& out, const char* format, va_list args) {
  va_list by_hand;
  va_copy(by_hand, args);
  const bool done = format_by_hand(format, by_hand, out);
  va_end(by_hand);
  return done || out.format_in_full(format, args);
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
  Formatted out;
  va_list args;
  va_start(args, format);
  const bool done = format_into(out, format, args);
  va_end(args);
  if (!done) return -1;
  teletype(out.shown());
  return out.length();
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
  Formatted out;
  va_list args;
  va_start(args, format);
  const bool done = format_into(out, format, args);
  va_end(args);
  if (!done) return -1;
  std::string_view rest = out.shown();
  constexpr std::string_view kClear = "\x1b[2J";
  for (auto at = rest.find(kClear); at != std::string_view::npos; at = rest.find(kClear)) {
    teletype(rest.substr(0, at));
    screen().reset_screen();
    rest.remove_prefix(at + kClear.size());
  }
  teletype(rest);
  return out.length();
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
