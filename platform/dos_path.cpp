#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/drives.h"

namespace quilan {
namespace {

// A small letter as its capital: names match as DOS matches them.
char fold(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// Whether the path names an entry, a dangling link included.
bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `dir` that `name` stands for: the one spelt so, else the first in byte
// order of those that differ from it only in case.
std::optional<std::string> find_entry(const std::string& dir, const std::string& name) {
  if (name == "." || name == ".." || exists(dir + "/" + name)) return name;
  DIR* listing = opendir(dir.c_str());
  if (!listing) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(listing)) {
    const std::string candidate = entry->d_name;
    if (same_ignoring_case(candidate, name) && (!found || candidate < *found)) found = candidate;
  }
  closedir(listing);
  return found;
}

// The names between a path's separators, backslash or slash; empty names dropped.
std::vector<std::string> names_of(std::string_view path) {
  std::vector<std::string> names;
  std::string name;
  for (char ch : path) {
    if (ch == '\\' || ch == '/') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += ch;
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

bool is_separator(char ch) {
  return ch == '\\' || ch == '/';
}

// The directory a DOS name starts from and its names; none when its drive is not mapped.
struct DosSteps {
  std::string start;
  std::vector<std::string> names;
};

// Where a name starts: its drive's directory, the current drive's after a leading \, else `base`.
std::optional<DosSteps> steps_of(std::string_view dos_name, const std::string& base) {
  std::optional<std::string> start = base;
  if (dos_name.size() >= 2 && dos_name[1] == ':') {
    start = drive_directory(dos_name[0]);
    dos_name.remove_prefix(2);
  } else if (!dos_name.empty() && is_separator(dos_name[0])) {
    start = drive_directory(static_cast<char>('A' + mapped_current_drive()));
  }
  if (!start) return std::nullopt;
  return DosSteps{*start, names_of(dos_name)};
}

// Follows the names from the start; past the first name that matches no entry the rest
// are taken as written, and `complete` tells whether every name matched.
std::string walk(const DosSteps& steps, bool& complete) {
  std::string path = steps.start;
  complete = true;
  for (const std::string& name : steps.names) {
    const auto entry = complete ? find_entry(path, name) : std::nullopt;
    complete = entry.has_value();
    path += '/';
    path += entry.value_or(name);
  }
  return path;
}

}  // namespace

std::optional<std::string> resolve_dos_path(std::string_view dos_name, const std::string& base) {
  const auto steps = steps_of(dos_name, base);
  if (!steps || steps->names.empty()) return std::nullopt;
  bool complete;
  std::string path = walk(*steps, complete);
  if (!complete) return std::nullopt;
  return path;
}

std::optional<std::string> dos_path_tried(std::string_view dos_name, const std::string& base) {
  const auto steps = steps_of(dos_name, base);
  if (!steps) return std::nullopt;
  bool complete;
  const std::filesystem::path path = walk(*steps, complete);
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal().string();
}

}  // namespace quilan
