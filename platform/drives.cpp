/*
 * Reads drive mappings from the environment afresh on each call, and finds the current drive by
 * comparing resolved directories component by component.
 */
#include "platform/drives.h"

#include <cstdlib>
#include <filesystem>

namespace quilan {
namespace {

constexpr int kDriveC = 2;

// The path with its links and dots resolved; none when it does not exist.
std::optional<std::filesystem::path> resolved_path(const std::filesystem::path& p) {
  std::error_code error;
  auto resolved = std::filesystem::canonical(p, error);
  if (error) return std::nullopt;
  return resolved;
}

// How many components of `inner` lie within `outer`, or -1 when `inner` is not inside it.
int depth_within(const std::filesystem::path& outer, const std::filesystem::path& inner) {
  auto o = outer.begin();
  auto i = inner.begin();
  int depth = 0;
  // Whole components are compared, so /srv/k does not hold /srv/kit; it holds /srv/k/data at depth
  // 3, the root counting as one.
  for (; o != outer.end(); ++o, ++i, ++depth) {
    if (i == inner.end() || *o != *i) return -1;
  }
  return depth;
}

}  // namespace

std::string drive_variable(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return std::string("QUILAN_DRIVE_") + letter;
}

std::optional<std::string> drive_directory(char letter) {
  const bool is_letter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
  if (!is_letter) return std::nullopt;
  const char* dir = std::getenv(drive_variable(letter).c_str());
  // An empty value counts as unmapped.
  if (!dir || !*dir) return std::nullopt;
  return std::string(dir);
}

int mapped_current_drive() {
  std::error_code error;
  const auto here = resolved_path(std::filesystem::current_path(error));
  if (error || !here) return kDriveC;
  int best = kDriveC, best_depth = -1;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto dir = drive_directory(letter);
    const auto root = dir ? resolved_path(*dir) : std::nullopt;
    // A drive whose directory does not resolve cannot hold the current one.
    if (!root) continue;
    const int depth = depth_within(*root, *here);
    // Only a deeper match replaces the best, so of two letters mapped to one directory the earlier
    // is kept; -1, the depth of no match, never wins.
    if (depth > best_depth) {
      best = letter - 'A';
      best_depth = depth;
    }
  }
  return best;
}

}  // namespace quilan
