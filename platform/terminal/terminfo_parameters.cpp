#include "platform/terminal/terminfo_parameters.h"

#include <cstdio>

namespace quilan {
namespace {

// The library's own depth; a push beyond it is lost and a pop from nothing gives 0.
constexpr int kStackDepth = 20;

// The parameter stack of a capability string, bounded as the library bounds it.
class Stack {
 public:
  void push(int value) {
    if (size_ < kStackDepth) values_[size_++] = value;
  }
  int pop() { return size_ > 0 ? values_[--size_] : 0; }

 private:
  int values_[kStackDepth] = {};
  int size_ = 0;
};

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Appends `value` in decimal, at least `width` characters wide (blanks, or zeros after
// the sign with `zeros`), as printf's %d does.
void append_decimal(std::string& out, int value, int width, bool zeros) {
  char digits[12];
  int n = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int length = n + (value < 0 ? 1 : 0);
  if (!zeros)
    for (int i = length; i < width; ++i) out += ' ';
  if (value < 0) out += '-';
  if (zeros)
    for (int i = length; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

// Where %t found its condition false: on past the matching %e (into the else part) or
// %; ; after a then part, `to_end`, past the matching %; alone. Returns the position
// after the mark, or the string's end.
std::size_t skip_branch(std::string_view s, std::size_t at, bool to_end) {
  int level = 0;
  for (; at < s.size(); ++at) {
    if (s[at] != '%' || at + 1 >= s.size()) continue;
    const char mark = s[++at];
    if (mark == '?') {
      ++level;
    } else if (mark == ';') {
      if (level == 0) return at + 1;
      --level;
    } else if (mark == 'e' && level == 0 && !to_end) {
      return at + 1;
    }
  }
  return at;
}

// The binary operators: the second operand is the one pushed last.
bool apply_binary(char op, Stack& stack) {
  if (std::string_view("+-*/m&|^=<>AO").find(op) == std::string_view::npos) return false;
  const int y = stack.pop(), x = stack.pop();
  switch (op) {
    case '+':
      stack.push(x + y);
      return true;
    case '-':
      stack.push(x - y);
      return true;
    case '*':
      stack.push(x * y);
      return true;
    case '/':
      stack.push(y != 0 ? x / y : 0);
      return true;
    case 'm':
      stack.push(y != 0 ? x % y : 0);
      return true;
    case '&':
      stack.push(x & y);
      return true;
    case '|':
      stack.push(x | y);
      return true;
    case '^':
      stack.push(x ^ y);
      return true;
    case '=':
      stack.push(x == y);
      return true;
    case '<':
      stack.push(x < y);
      return true;
    case '>':
      stack.push(x > y);
      return true;
    case 'A':
      stack.push(x && y);
      return true;
    case 'O':
      stack.push(x || y);
      return true;
    default:
      return false;
  }
}

// A numeric conversion ("%d", "%2d", "%03x", ...) at s[at], just after its '%': appends
// the popped value and returns the position after it, or 0 for a form not handled here.
std::size_t convert(std::string& out, std::string_view s, std::size_t at, Stack& stack) {
  if (at < s.size() && s[at] == ':') ++at;
  const bool zeros = at < s.size() && s[at] == '0';
  int width = 0;
  for (; at < s.size() && is_digit(s[at]); ++at) width = width * 10 + (s[at] - '0');
  if (at >= s.size()) return 0;
  const char conversion = s[at];
  if (conversion == 'd') {
    append_decimal(out, stack.pop(), width, zeros);
    return at + 1;
  }
  if (conversion != 'o' && conversion != 'x' && conversion != 'X') return 0;
  char format[] = {'%', '0', '*', conversion, '\0'};
  if (!zeros) format[1] = '%';
  char text[40];
  // Without zeros the format is "%*x", one character further on.
  const int n = std::snprintf(text, sizeof text, format + (zeros ? 0 : 1), width,
                              static_cast<unsigned>(stack.pop()));
  if (n < 0 || n >= static_cast<int>(sizeof text)) return 0;
  out.append(text, static_cast<std::size_t>(n));
  return at + 1;
}

}  // namespace

bool append_parameters(std::string& out, std::string_view s, int p1, int p2) {
  // Without any %p the library takes the parameters in termcap's implicit order.
  if (s.find("%p") == std::string_view::npos && s.find('%') != std::string_view::npos) return false;
  const std::size_t start = out.size();
  int params[2] = {p1, p2};
  Stack stack;
  bool known = true;
  for (std::size_t at = 0; known && at < s.size();) {
    if (s[at] != '%') {
      out += s[at++];
      continue;
    }
    if (++at >= s.size()) {
      known = false;
      break;
    }
    const char op = s[at];
    std::size_t next = at + 1;
    if (op == '%') {
      out += '%';
    } else if (op == 'p' && next < s.size() && (s[next] == '1' || s[next] == '2')) {
      stack.push(params[s[next] - '1']);
      ++next;
    } else if (op == 'i') {
      ++params[0];
      ++params[1];
    } else if (op == '{') {
      int value = 0;
      for (; next < s.size() && is_digit(s[next]); ++next) value = value * 10 + (s[next] - '0');
      known = next < s.size() && s[next] == '}';
      stack.push(value);
      ++next;
    } else if (op == '\'') {
      known = next + 1 < s.size() && s[next + 1] == '\'';
      if (known) stack.push(static_cast<unsigned char>(s[next]));
      next += 2;
    } else if (op == 'c') {
      // As the library sends it: a zero would end its string, so 0x80 stands for it.
      const int ch = stack.pop();
      out += ch == 0 ? '\x80' : static_cast<char>(ch);
    } else if (op == '!') {
      stack.push(!stack.pop());
    } else if (op == '~') {
      stack.push(~stack.pop());
    } else if (op == '?' || op == ';') {
      // A condition starts, or ends: nothing to do but go on.
    } else if (op == 't') {
      if (!stack.pop()) next = skip_branch(s, next, false);
    } else if (op == 'e') {
      next = skip_branch(s, next, true);
    } else if (!apply_binary(op, stack)) {
      next = convert(out, s, at, stack);
      known = next != 0;
    }
    at = next;
  }
  if (!known) out.resize(start);
  return known;
}

}  // namespace quilan
