// DOS file names on a file system without drive letters: a drive through the drive map,
// backslashes (or slashes) as separators, each name matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quilan {

// The path that a DOS name stands for, when every directory on the way exists and the
// last name matches an entry: "k:\shared\prntr\prntr.dbf" below the directory of drive K,
// "printer.dbf" in `base`, "\x.dbf" below the directory of the current drive. None when
// the drive is not mapped or a name does not resolve.
std::optional<std::string> resolve_dos_path(std::string_view dos_name,
                                            const std::string& base = ".");

// The path a DOS name was looked for under, for messages: as far as its names match
// entries, in the entries' own spelling, the rest as written, made absolute. None when
// its drive is not mapped.
std::optional<std::string> dos_path_tried(std::string_view dos_name, const std::string& base = ".");

}  // namespace quilan
