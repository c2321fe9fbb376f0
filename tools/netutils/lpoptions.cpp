/*
 * Splits the settings into lines, edits them in memory and joins them again. Destination lines are
 * parsed into a name and options, while others keep only their text. Both undo and apply mark what
 * they touch as changed, and only such a line is rebuilt from its parts. The values apply returns,
 * kept with the options it set, are what undo needs later to restore the line.
 */
#include "lpoptions.h"

#include <cups/cups.h>
#include <strings.h>

#include <algorithm>
#include <sstream>
#include <string_view>

namespace quilan::netutils {
namespace {

constexpr std::string_view kBlanks = " \t";

// Whether `line` starts with `keyword` (any case, as libcups reads it) and a blank.
bool starts_with_keyword(const std::string& line, const char* keyword) {
  const std::size_t length = std::char_traits<char>::length(keyword);
  // The size test comes first so that line[length] exists, and the blank keeps a longer word such
  // as "Defaults" from matching.
  return line.size() > length && strncasecmp(line.c_str(), keyword, length) == 0 &&
         kBlanks.find(line[length]) != std::string_view::npos;
}

Option* option_named(std::vector<Option>& options, const std::string& name) {
  for (Option& o : options)
    if (o.name == name) return &o;
  return nullptr;
}

// A value as libcups writes one: blanks, quotes and backslashes escaped.
std::string escaped(const std::string& value) {
  std::string out;
  for (const char ch : value) {
    if (std::string_view("\"'\\ \t").find(ch) != std::string_view::npos) out += '\\';
    out += ch;
  }
  return out;
}

}  // namespace

Lpoptions::Lpoptions(const std::string& text) {
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    Line line;
    line.text = raw;
    line.is_default = starts_with_keyword(raw, "default");
    line.dest = line.is_default || starts_with_keyword(raw, "dest");
    if (line.dest) {
      // In "Dest lp sides=one-sided" the name is "lp" and the rest goes to libcups. With nothing
      // but blanks after the keyword, start and end are both npos, and name and options stay
      // empty.
      const std::size_t start = raw.find_first_not_of(kBlanks, raw.find_first_of(kBlanks));
      const std::size_t end = raw.find_first_of(kBlanks, start);
      line.name = start == std::string::npos ? "" : raw.substr(start, end - start);
      const std::string rest = end == std::string::npos ? "" : raw.substr(end);
      cups_option_t* parsed = nullptr;
      const int count = cupsParseOptions(rest.c_str(), 0, &parsed);
      for (int i = 0; i < count; ++i) line.options.push_back({parsed[i].name, parsed[i].value});
      cupsFreeOptions(count, parsed);
      // A keyword without a name is no destination, so find() passes it by.
      line.dest = !line.name.empty();
    }
    lines_.push_back(std::move(line));
  }
}

std::string Lpoptions::written(const Line& line) {
  if (!line.changed) return line.text + "\n";
  // A changed line with neither mark nor options says nothing and is dropped, as happens to a line
  // apply added once undo has emptied it.
  if (!line.is_default && line.options.empty()) return "";
  std::string out = (line.is_default ? "Default " : "Dest ") + line.name;
  for (const Option& o : line.options) out += " " + o.name + "=" + escaped(o.value);
  return out + "\n";
}

std::string Lpoptions::text() const {
  std::string out;
  for (const Line& line : lines_) out += written(line);
  return out;
}

Lpoptions::Line* Lpoptions::find(const std::string& name) {
  for (Line& line : lines_)
    if (line.dest && strcasecmp(line.name.c_str(), name.c_str()) == 0) return &line;
  return nullptr;
}

void Lpoptions::undo(const CaptureRecord& record) {
  Line* line = record.queue.empty() ? nullptr : find(record.queue);
  if (!line) return;
  if (line->is_default) {
    line->is_default = false;
    line->changed = true;
  }
  for (const Option& set : record.applied) {
    Option* now = option_named(line->options, set.name);
    // A value changed since the capture is no longer the capture's, so it stays.
    if (!now || now->value != set.value) continue;
    line->changed = true;
    const auto prior = std::find_if(record.prior.begin(), record.prior.end(),
                                    [&](const Option& o) { return o.name == set.name; });
    // An option without a prior value did not exist before and is removed. The erase gets a copy
    // because now points into the vector whose elements shift meanwhile.
    if (prior != record.prior.end())
      now->value = prior->value;
    else
      std::erase(line->options, Option(*now));
  }
}

std::vector<Option> Lpoptions::apply(const std::string& queue, const std::vector<Option>& options) {
  for (Line& line : lines_)
    if (line.is_default) {
      line.is_default = false;
      line.changed = true;
    }
  Line* line = find(queue);
  if (!line) {
    lines_.push_back({"", true, false, true, queue, {}});
    line = &lines_.back();
  }
  line->is_default = true;
  line->changed = true;
  std::vector<Option> prior;
  for (const Option& o : options) {
    // Only replaced values are returned; an option missing from them is one that undo must erase.
    if (Option* now = option_named(line->options, o.name)) {
      prior.push_back(*now);
      now->value = o.value;
    } else {
      line->options.push_back(o);
    }
  }
  return prior;
}

}  // namespace quilan::netutils
