// Stand-in for the network's capture utility, for the command lines the menu runs:
//   capture.exe /q=<queue> <options>   printing goes to a queue
//   capture.exe /sh                    where printing goes
//   capture /cr= <drive>:<file>        printing goes to a file
#include <cstdio>
#include <string>
#include <vector>

#include "capture_state.h"

namespace netutils {
namespace {

constexpr const char* kName = "capture";

struct QueueOptions {
  bool banner = true, notify = false, form_feed = true;
  int copies = 1, timeout = 0;
};

bool number(const std::string& text, int& value) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return true;
}

// The option words of the menu's queue line; false for a word it never writes.
bool parse_options(const std::vector<std::string>& words, QueueOptions& o, std::string& wrong) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "nb") {
      o.banner = false;
    } else if (w == "banner") {
      o.banner = true;
    } else if (w == "notify") {
      o.notify = true;
    } else if (w == "Nonotify") {
      o.notify = false;
    } else if (w == "nff") {
      o.form_feed = false;
    } else if (w == "no" && i + 2 < words.size() && words[i + 1] == "form" &&
               words[i + 2] == "feed") {
      o.form_feed = false;
      i += 2;
    } else if (!(w.starts_with("copies=") && number(w.substr(7), o.copies) && o.copies > 0) &&
               !(w.starts_with("ti=") && number(w.substr(3), o.timeout))) {
      wrong = w;
      return false;
    }
  }
  return true;
}

// Only the options in force, so that the line fits on the row below the menu's list for
// a queue name of 19 characters: at most 78 columns from column 3.
std::string in_words(const QueueOptions& o) {
  std::string out = std::to_string(o.copies) + (o.copies == 1 ? " copy" : " copies");
  if (o.banner) out += ", banner";
  if (o.notify) out += ", notify";
  if (o.form_feed) out += ", formfeed";
  if (o.timeout) out += ", ti=" + std::to_string(o.timeout);
  return out;
}

int record(const std::filesystem::path& file, const Capture& capture) {
  if (!save_capture(file, capture)) return fail(kName, "cannot write " + file.string());
  std::puts(describe(capture).c_str());
  return 0;
}

int run(const std::vector<std::string>& words) {
  const auto file = state_file();
  if (!file) return fail(kName, "no state directory: set XDG_STATE_HOME or HOME");
  const std::string first = words.empty() ? "" : words[0];
  const std::vector<std::string> rest(words.begin() + (words.empty() ? 0 : 1), words.end());
  if (first == "/sh" && rest.empty()) {
    std::puts(describe(load_capture(*file)).c_str());
    return 0;
  }
  if (first.starts_with("/cr=")) {
    // The file may stand in the same word or, as the menu writes it, in the next ones.
    std::string name = first.substr(4);
    for (const std::string& w : rest) name += (name.empty() ? "" : " ") + w;
    if (name.empty()) return fail(kName, "no file named after /cr=");
    return record(*file, {Capture::Kind::file, name, ""});
  }
  if (first.starts_with("/q=")) {
    const std::string queue = first.substr(3);
    if (queue.empty()) return fail(kName, "no queue named after /q=");
    QueueOptions options;
    std::string wrong;
    if (!parse_options(rest, options, wrong))
      return fail(kName, "unknown option '" + printable(wrong) + "'");
    return record(*file, {Capture::Kind::queue, queue, in_words(options)});
  }
  return fail(kName, "usage: capture /q=<queue> [options] | capture /sh | capture /cr= <file>");
}

}  // namespace
}  // namespace netutils

int main(int argc, char** argv) {
  return netutils::run({argv + 1, argv + argc});
}
