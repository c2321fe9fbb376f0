// The only file that includes terminfo's header: its capability macros (bell, lines, ...)
// would otherwise clash with ordinary names.
#include "platform/terminal/capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "platform/terminal/key_table.h"

namespace quilan {
namespace {

bool absent(const char* s) {
  return s == nullptr || s == reinterpret_cast<const char*>(-1);
}

std::string string_cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return absent(s) ? std::string() : std::string(s);
}

// The terminal type as a message can show it: a byte that is not printable ASCII, and the
// backslash, written as \xHH, so that no value of TERM acts on the terminal it is shown on.
std::string shown(const std::string& term) {
  std::string out;
  for (const char ch : term) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += ch;
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return out;
}

}  // namespace

TerminalCapabilities load_capabilities(const std::string& term) {
  int status = 0;
  if (term.empty() || setupterm(term.c_str(), STDOUT_FILENO, &status) != OK)
    throw TerminalError("the terminal type '" + shown(term) +
                        "' is not known; set TERM to the terminal in use");
  TerminalCapabilities caps;
  caps.name = term;
  const struct {
    const char* name;
    std::string TerminalCapabilities::*field;
  } kStrings[] = {
      {"cup", &TerminalCapabilities::cup},     {"civis", &TerminalCapabilities::civis},
      {"cnorm", &TerminalCapabilities::cnorm}, {"sgr0", &TerminalCapabilities::sgr0},
      {"setaf", &TerminalCapabilities::setaf}, {"setab", &TerminalCapabilities::setab},
      {"bold", &TerminalCapabilities::bold},   {"blink", &TerminalCapabilities::blink},
      {"rev", &TerminalCapabilities::rev},     {"csr", &TerminalCapabilities::csr},
      {"clear", &TerminalCapabilities::clear}, {"smkx", &TerminalCapabilities::smkx},
      {"rmkx", &TerminalCapabilities::rmkx},   {"bel", &TerminalCapabilities::bel},
      {"Ss", &TerminalCapabilities::Ss},       {"Se", &TerminalCapabilities::Se},
      {"rmcup", &TerminalCapabilities::rmcup}, {"rmir", &TerminalCapabilities::rmir},
      {"rmacs", &TerminalCapabilities::rmacs}, {"smam", &TerminalCapabilities::smam},
  };
  for (const auto& s : kStrings) caps.*s.field = string_cap(s.name);
  caps.colors = tigetnum(const_cast<char*>("colors"));
  caps.width = tigetnum(const_cast<char*>("cols"));
  caps.height = tigetnum(const_cast<char*>("lines"));
  caps.am = tigetflag(const_cast<char*>("am")) > 0;
  caps.xenl = tigetflag(const_cast<char*>("xenl")) > 0;
  for (const TerminfoKey& key : terminfo_keys()) {
    std::string bytes = string_cap(key.name);
    if (!bytes.empty()) caps.keys.emplace_back(key.name, std::move(bytes));
  }
  del_curterm(cur_term);
  if (caps.cup.empty())
    throw TerminalError("the terminal '" + shown(term) + "' cannot move its cursor");
  return caps;
}

std::string expand(const std::string& capability, int p1, int p2) {
  if (capability.empty()) return {};
  const char* s = tiparm(capability.c_str(), p1, p2);
  return s ? std::string(s) : std::string();
}

}  // namespace quilan
