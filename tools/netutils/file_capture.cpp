/*
 * Resolves a DOS-style name in two steps: a base folder is chosen first, then the cleaned name is
 * joined to it and normalized. The base is the current folder or the one the drive is mapped to,
 * and a refusal at either step puts its reason in error.
 */
#include "file_capture.h"

#include <cctype>
#include <filesystem>

#include "platform/drives.h"
#include "printable.h"

namespace quilan::netutils {

std::optional<std::string> capture_file_path(const std::string& target, std::string& error) {
  // printable() changes a name only where it holds a byte it must mask, so a name with a plain
  // question mark still passes.
  if (printable(target) != target) {
    error = "the file name " + printable(target) + " holds a control byte or malformed UTF-8";
    return std::nullopt;
  }
  std::string name = target;
  std::filesystem::path folder;
  std::error_code failed;
  const bool has_drive = name.size() >= 2 && name[1] == ':';
  if (has_drive) {
    const char letter = name[0];
    name = name.substr(2);
    // As DOS reads it: a name on the current drive without a leading separator lies in
    // the current directory, whether that drive is mapped or not.
    const bool from_root = !name.empty() && (name[0] == '\\' || name[0] == '/');
    // Drives count from 0 for A, so K: is the current one when the number is 10.
    const bool current =
        std::toupper(static_cast<unsigned char>(letter)) == 'A' + mapped_current_drive();
    if (current && !from_root) {
      folder = std::filesystem::current_path(failed);
    } else if (const auto dir = drive_directory(letter)) {
      folder = *dir;
    } else {
      error = "drive " + std::string(1, letter) + ": is not mapped: " + drive_variable(letter) +
              " is not set";
      return std::nullopt;
    }
  } else {
    folder = std::filesystem::current_path(failed);
  }
  // Leading separators must go, because joining an absolute name would discard the folder:
  // K:\a\b.txt leaves a/b.txt.
  for (char& ch : name)
    if (ch == '\\') ch = '/';
  while (name.starts_with("/")) name.erase(0, 1);
  if (name.empty()) {
    error = "no file named after " + target.substr(0, 2);
    return std::nullopt;
  }
  const std::filesystem::path path = std::filesystem::absolute(folder / name, failed);
  if (failed) {
    error = "cannot make " + printable(target) + " absolute: " + failed.message();
    return std::nullopt;
  }
  // Only the text is normalized, so the file need not exist yet.
  return path.lexically_normal().string();
}

}  // namespace quilan::netutils
