#include "capture_state.h"

#include <limits.h>

#include <cstdlib>
#include <sstream>

#include "printable.h"
#include "safe_files.h"

namespace quilan::netutils {
namespace {

// The words of each recorded choice by its value; a value not listed is shown as name=value.
struct ChoiceWords {
  const char *name, *value, *words;
};
constexpr ChoiceWords kChoiceWords[] = {
    {"banner", "yes", "banner"},         {"banner", "no", "no banner"},
    {"notify", "yes", "notify"},         {"form-feed", "yes", "form feed"},
    {"form-feed", "no", "no form feed"},
};

std::string choice_words(const Option& o) {
  for (const ChoiceWords& w : kChoiceWords)
    if (o.name == w.name && o.value == w.value) return w.words;
  return o.name + "=" + o.value;
}

// One line of the file: "kind text", the text kept to one printable line.
std::string line(const char* kind, const std::string& text) {
  return std::string(kind) + " " + printable(text) + "\n";
}

Option option_of(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return {text, ""};
  return {text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

std::optional<std::filesystem::path> state_file() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path dir;
  // A relative folder would be taken from the current one, which is the table folder.
  if (state && *state == '/')
    dir = state;
  else if (home && *home == '/')
    dir = std::filesystem::path(home) / ".local" / "state";
  else
    return std::nullopt;
  std::filesystem::path file = dir / "quilan3" / "capture";
  if (file.native().size() >= PATH_MAX) return std::nullopt;
  return file;
}

CaptureRecord load_record(const std::filesystem::path& file) {
  // What the utilities write is a few hundred bytes; anything else there (a folder, a
  // device, a FIFO, a link, a file beyond the bound) is no record of theirs and counts as
  // none.
  std::string error;
  const auto bytes = read_regular(file, kMaxRecordBytes, error);
  return bytes ? parse_record(*bytes) : CaptureRecord{};
}

CaptureRecord parse_record(const std::string& bytes) {
  CaptureRecord record;
  std::istringstream in(bytes);
  for (std::string text; std::getline(in, text);) {
    const std::size_t blank = text.find(' ');
    const std::string kind = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
    if (kind == "queue") record.queue = rest;
    if (kind == "applied") record.applied.push_back(option_of(rest));
    if (kind == "prior") record.prior.push_back(option_of(rest));
    if (kind == "recorded") record.recorded.push_back(option_of(rest));
    if (kind == "file") record.file = rest;
  }
  return record;
}

std::string record_text(const CaptureRecord& record) {
  std::ostringstream text;
  if (!record.queue.empty()) text << line("queue", record.queue);
  for (const Option& o : record.applied) text << line("applied", o.name + "=" + o.value);
  for (const Option& o : record.prior) text << line("prior", o.name + "=" + o.value);
  for (const Option& o : record.recorded) text << line("recorded", o.name + "=" + o.value);
  if (!record.file.empty()) text << line("file", record.file);
  return text.str();
}

std::string recorded_words(const std::vector<Option>& recorded, const char* separator) {
  std::string out;
  for (const Option& o : recorded) out += (out.empty() ? "" : separator) + choice_words(o);
  return out;
}

}  // namespace quilan::netutils
