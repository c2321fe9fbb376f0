// Capture into a file: the print server's queue whose backend appends each job to the
// file its owner named, and the job option that names the file. The user's capture puts
// the option on that queue's line in lpoptions, so a plain lp carries it.
#pragma once

#include <optional>
#include <string>

namespace quilan::netutils {

inline constexpr const char* kFileQueue = "QUILAN3-FILE";
inline constexpr const char* kFileOption = "quilan3-file";

// The absolute path that `target` ("K:test1.scr", as the menu writes it) stands for in
// this user's environment, as DOS reads it: a name on the current drive (the mapped drive
// whose folder holds the current one, else C) or without a drive from the current folder;
// another drive, or a name after a leading backslash, from the folder QUILAN_DRIVE_<letter>
// names (absolute or taken from the current one); backslashes as separators. nullopt, with
// the reason in `error`, for an unmapped drive the name needs or a name the settings could
// not hold (a control byte, malformed UTF-8).
std::optional<std::string> capture_file_path(const std::string& target, std::string& error);

}  // namespace quilan::netutils
