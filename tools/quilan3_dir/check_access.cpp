#include "tools/quilan3_dir/check_access.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr const char* kKind = "tables and folders that others cannot read";

// A file's permissions as the keeper knows them from chmod: "0640".
std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The folders a table is reached through, its own first: its own is listed when a name
// is matched without regard to case, so others need to read it as well as enter it.
std::vector<std::filesystem::path> folders_of(const std::string& table) {
  std::error_code failed;
  std::filesystem::path folder = std::filesystem::absolute(table, failed).lexically_normal();
  std::vector<std::filesystem::path> folders;
  if (failed) return folders;
  while (folder.has_relative_path()) {
    folder = folder.parent_path();
    folders.push_back(folder);
  }
  return folders;
}

}  // namespace

void check_access(const std::vector<std::string>& tables, Findings& findings) {
  std::set<std::filesystem::path> seen;
  for (const std::string& table : tables) {
    struct stat info;
    if (stat(table.c_str(), &info) == 0 && !(info.st_mode & S_IROTH))
      findings.warning(kKind,
                       cat({shown(table), ": others cannot read it (mode ", mode_text(info.st_mode),
                            "): the menu cannot open it for a user outside its owner and group"}));
    bool own = true;
    for (const std::filesystem::path& folder : folders_of(table)) {
      const bool first = seen.insert(folder).second;
      const mode_t needed = own ? S_IROTH | S_IXOTH : S_IXOTH;
      own = false;
      if (!first || stat(folder.c_str(), &info) != 0 || (info.st_mode & needed) == needed) continue;
      findings.warning(
          kKind,
          cat({"folder ", shown(folder.string()), ": others cannot ",
               info.st_mode & S_IXOTH ? "list" : "enter", " it (mode ", mode_text(info.st_mode),
               "): the menu cannot open the tables in it for a user outside its owner and group"}));
    }
  }
}

}  // namespace quilan::dirtool
