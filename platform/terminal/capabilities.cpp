// The only file that includes terminfo's header: its capability macros (bell, lines, ...)
// would otherwise clash with ordinary names.
#include "platform/terminal/capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>

#include "platform/terminal/key_table.h"
#include "platform/terminal/terminfo_parameters.h"
#include "platform/terminal_text.h"

namespace quilan {
namespace {

// Whether the library's answer for a string capability means the entry has none (null,
// or -1 for a name that is no string capability).
bool absent(const char* s) {
  return s == nullptr || s == reinterpret_cast<const char*>(-1);
}

// A string capability of the current entry; empty where it has none.
std::string string_cap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return absent(s) ? std::string() : std::string(s);
}

// Whether the current entry sets a boolean capability.
bool flag_cap(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

using Field = std::string TerminalCapabilities::*;
struct StringCap {
  const char* name;
  Field field;
};
using T = TerminalCapabilities;

// Sent as they are, once padded.
constexpr StringCap kPlainStrings[] = {
    {"civis", &T::civis}, {"cnorm", &T::cnorm}, {"sgr0", &T::sgr0},   {"bold", &T::bold},
    {"blink", &T::blink}, {"rev", &T::rev},     {"clear", &T::clear}, {"smkx", &T::smkx},
    {"rmkx", &T::rmkx},   {"bel", &T::bel},     {"Se", &T::Se},       {"el", &T::el},
    {"ed", &T::ed},       {"cr", &T::cr},       {"cuf1", &T::cuf1},   {"cub1", &T::cub1},
    {"cud1", &T::cud1},   {"cuu1", &T::cuu1},   {"home", &T::home},   {"smacs", &T::smacs},
    {"rmacs", &T::rmacs}, {"enacs", &T::enacs}, {"rmcup", &T::rmcup}, {"rmir", &T::rmir},
    {"smam", &T::smam},   {"sc", &T::sc},       {"rc", &T::rc},
};
// Filled in by expand(); acsc is a table, not a string to send.
constexpr StringCap kRawStrings[] = {
    {"cup", &T::cup}, {"setaf", &T::setaf}, {"setab", &T::setab}, {"csr", &T::csr},
    {"Ss", &T::Ss},   {"ech", &T::ech},     {"rep", &T::rep},     {"cuf", &T::cuf},
    {"cub", &T::cub}, {"cud", &T::cud},     {"cuu", &T::cuu},     {"hpa", &T::hpa},
    {"vpa", &T::vpa}, {"acsc", &T::acsc},
};

// What the entry says of padding on a line of `baud`: the speed from which it pads,
// whether the terminal holds the line itself (xon), and its pad character or none.
Padding padding_of_entry(int baud) {
  Padding p;
  p.baud = baud;
  p.xon = flag_cap("xon");
  p.padding_baud = std::max(0, tigetnum(const_cast<char*>("pb")));
  if (flag_cap("npc")) {
    p.filler.reset();
  } else {
    const std::string pad = string_cap("pad");
    p.filler = pad.empty() ? '\0' : pad[0];
  }
  return p;
}

}  // namespace

TerminalCapabilities load_capabilities(const std::string& term, int baud) {
  int status = 0;
  if (term.empty() || setupterm(term.c_str(), STDOUT_FILENO, &status) != OK)
    throw TerminalError("the terminal type '" + shown_on_terminal(term) +
                        "' is not known; set TERM to the terminal in use");
  TerminalCapabilities caps;
  caps.name = term;
  caps.colors = tigetnum(const_cast<char*>("colors"));
  caps.width = tigetnum(const_cast<char*>("cols"));
  caps.height = tigetnum(const_cast<char*>("lines"));
  caps.am = flag_cap("am");
  caps.xenl = flag_cap("xenl");
  caps.bce = flag_cap("bce");
  caps.padding = padding_of_entry(baud);
  // A clear's padding is given for each line it clears.
  for (const auto& s : kPlainStrings)
    caps.*s.field = apply_padding(string_cap(s.name), caps.padding,
                                  s.field == &T::clear ? std::max(1, caps.height) : 1);
  for (const auto& s : kRawStrings) caps.*s.field = string_cap(s.name);
  for (std::size_t colour = 0; colour < caps.foregrounds.size(); ++colour)
    append_expansion(caps.foregrounds[colour], caps.setaf, caps.padding, static_cast<int>(colour));
  for (std::size_t colour = 0; colour < caps.backgrounds.size(); ++colour)
    append_expansion(caps.backgrounds[colour], caps.setab, caps.padding, static_cast<int>(colour));
  for (const TerminfoKey& key : terminfo_keys()) {
    std::string bytes = string_cap(key.name);
    if (!bytes.empty()) caps.keys.emplace_back(key.name, std::move(bytes));
  }
  del_curterm(cur_term);
  if (caps.cup.empty())
    throw TerminalError("the terminal '" + shown_on_terminal(term) + "' cannot move its cursor");
  return caps;
}

void append_expansion(std::string& out, const std::string& capability, const Padding& padding,
                      int p1, int p2) {
  if (capability.empty()) return;
  const std::size_t start = out.size();
  if (!append_parameters(out, capability, p1, p2)) {
    const char* s = tiparm(capability.c_str(), p1, p2);
    if (s) out += s;
  }
  // Most strings have no padding mark: only those are copied again.
  if (out.find("$<", start) == std::string::npos) return;
  const std::string padded = apply_padding(std::string_view(out).substr(start), padding);
  out.replace(start, std::string::npos, padded);
}

std::string expand(const TerminalCapabilities& caps, const std::string& capability, int p1,
                   int p2) {
  std::string out;
  append_expansion(out, capability, caps.padding, p1, p2);
  return out;
}

}  // namespace quilan
