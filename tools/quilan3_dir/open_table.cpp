#include "tools/quilan3_dir/open_table.h"

#include <cctype>

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {

OpenTable::OpenTable(const TableName& name, std::ostream& err)
    : handle_(open_table(name.dos_name.c_str(), name.base.c_str())) {
  if (handle_ >= 0) return;
  const bool on_a_drive = name.dos_name.size() > 1 && name.dos_name[1] == ':';
  if (on_a_drive && !drive_directory(name.dos_name[0])) {
    err << "quilan3-dir: " << shown(name.dos_name) << " cannot be read: QUILAN_DRIVE_"
        << static_cast<char>(std::toupper(static_cast<unsigned char>(name.dos_name[0])))
        << " is not set\n";
    return;
  }
  const auto path = resolve_dos_path(name.dos_name, name.base);
  err << "quilan3-dir: " << shown(path ? *path : cat({name.base, ": ", name.dos_name}))
      << " cannot be read (missing, not a file, or locked for writing by another program)\n";
}

OpenTable::~OpenTable() {
  close_table(handle_);
}

std::string table_path(const std::string& dir, const std::string& name) {
  return resolve_dos_path(name, dir).value_or(dir + "/" + name);
}

std::optional<LoadedTable> loaded_table(const TableName& name, const char* what,
                                        std::ostream& err) {
  const OpenTable table(name, err);
  if (!table.ok()) return std::nullopt;
  std::string error;
  auto read = load_table(table.handle(), what, error);
  if (!read) err << "quilan3-dir: " << error << "\n";
  return read;
}

}  // namespace quilan::dirtool
