#include "platform/program_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace quilan {
namespace fs = std::filesystem;
namespace {

// The folder of the utilities installed with this program, found from where it runs:
// looked for once, as the program starts, and not on every command.
const std::string installed_utilities = [] {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::string();
  return (self.parent_path() / QUILAN_UTILITIES_FROM_BIN).lexically_normal().string();
}();

// The folders PATH names, as a shell without PATH would search them when it is unset.
std::string search_path() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string fallback(confstr(_CS_PATH, nullptr, 0), '\0');
  confstr(_CS_PATH, fallback.data(), fallback.size());
  fallback.pop_back();
  return fallback;
}

// The absolute folders of PATH in its order, then the installed utilities' folder.
std::vector<std::string> search_folders() {
  std::vector<std::string> folders;
  const std::string path = search_path();
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    if (end > start && path[start] == '/') folders.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (!installed_utilities.empty()) folders.push_back(installed_utilities);
  return folders;
}

// 0 for an executable file; ENOENT for nothing there or a folder; else the reason the
// file there cannot be run.
int file_error(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

FoundProgram find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return {name, file_error(name)};
  FoundProgram first_seen{name, ENOENT};
  for (const std::string& folder : search_folders()) {
    const std::string path = folder.back() == '/' ? folder + name : folder + '/' + name;
    const int error = file_error(path);
    if (error == 0) return {path, 0};
    if (error != ENOENT && error != ENOTDIR && error != EISDIR && first_seen.error == ENOENT)
      first_seen = {path, error};
  }
  return first_seen;
}

}  // namespace quilan
