/*
 * Opens a table through the menu's own table layer and, when that refuses, works out a reason to
 * print. The constructor looks for a cause only after a failed open; loaded_table checks ok()
 * before it reads, and the destructor closes the handle when it returns.
 */
#include "tools/quilan3_dir/open_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

// Why the table layer could not open a file: asked again of the system, which names the
// cause (permission denied, no such file) where the table layer only refuses.
std::string why_unopened(const std::string& path) {
  // O_NONBLOCK keeps the open of a FIFO with no writer from waiting; the fstat below then tells it
  // from a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    std::string cause = std::strerror(errno);
    if (!cause.empty())
      cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    return cause;
  }
  struct stat info;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  // A regular file that opens here was not refused for its permissions, so a lock is taken to be
  // the cause.
  return regular ? "locked for writing by another program" : "not a file";
}

}  // namespace

OpenTable::OpenTable(const TableName& name, std::ostream& err)
    : handle_(open_table(name.dos_name.c_str(), name.base.c_str())) {
  if (const auto path = resolve_dos_path(name.dos_name, name.base)) path_ = *path;
  if (handle_ >= 0) return;
  // A name such as F:QUEUES.DBF whose drive has no directory gets its own message, ending in
  // QUILAN_DRIVE_F is not set.
  const bool on_a_drive = name.dos_name.size() > 1 && name.dos_name[1] == ':';
  if (on_a_drive && !drive_directory(name.dos_name[0])) {
    err << "quilan3-dir: " << shown(name.dos_name) << " cannot be read: QUILAN_DRIVE_"
        << static_cast<char>(std::toupper(static_cast<unsigned char>(name.dos_name[0])))
        << " is not set\n";
    return;
  }
  // An empty path_ means nothing matched, so the path that was tried is named if there is one.
  const auto tried = path_.empty() ? dos_path_tried(name.dos_name, name.base) : path_;
  err << "quilan3-dir: " << shown(tried ? *tried : cat({name.base, ": ", name.dos_name}))
      << " cannot be read: " << (tried ? why_unopened(*tried) : "no such file") << "\n";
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
