#include "tools/quilan3_dir/open_table.h"

#include "platform/dos_path.h"
#include "platform/files.h"

namespace quilan::dirtool {

OpenTable::OpenTable(const std::string& dir, const std::string& name, std::ostream& err)
    : handle_(open_table(name.c_str(), dir.c_str())) {
  if (handle_ < 0)
    err << "quilan3-dir: " << dir << "/" << name
        << " cannot be read (missing, not a file, or locked for writing by another program)\n";
}

OpenTable::~OpenTable() {
  close_table(handle_);
}

std::string table_path(const std::string& dir, const std::string& name) {
  return resolve_dos_path(name, dir).value_or(dir + "/" + name);
}

}  // namespace quilan::dirtool
