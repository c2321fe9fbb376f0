// Where the directory's two tables are: named by the user, or found where the menu finds
// them (the current directory, else the site's copy on drive K:).
#pragma once

#include <string>

namespace quilan::dirtool {

// A table by its DOS name, names without a drive looked up in `base`.
struct TableName {
  std::string dos_name;
  std::string base;
};

struct TablePlace {
  TableName printer, queues;
};

// printer.dbf and queues.dbf in `dir`.
TablePlace place_in(const std::string& dir);
// Each table where the menu opens it: in the current directory when it opens there, else
// on drive K: (which QUILAN_DRIVE_K maps).
TablePlace place_as_the_menu_finds();

// Where build writes: a folder and the names of the two tables in it.
struct BuildTarget {
  std::string folder;
  std::string printer_name, queues_name;
};
BuildTarget target_in(const std::string& dir);
// Where build writes with no folder named: the current directory when the menu would
// open a table there or the drive K: copy is not there to replace, else drive K:'s.
BuildTarget target_as_the_menu_finds();
// The layout of drive K: below `drive_dir`, the directory that stands for the drive; its
// folders made when missing. Empty folder when they cannot be made.
BuildTarget drive_layout_in(const std::string& drive_dir, std::string& error);

}  // namespace quilan::dirtool
