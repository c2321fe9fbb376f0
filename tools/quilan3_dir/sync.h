// The tables brought in step with the print server in one step: what import-cups and then
// build do, all or nothing, with a summary of what changed.
#pragma once

#include <ostream>
#include <string>

namespace quilan::dirtool {

struct SyncOptions {
  std::string logins_file;    // empty: the passwd database's people
  std::string csv_dir;        // where the CSV sources are kept for review; empty: nowhere
  std::string dir;            // empty: where the menu finds the tables
  bool drive_layout = false;  // dir is the directory of drive K:, the tables below it
};
// quilan3-dir sync [--drive-layout] [--logins FILE] [--csv CSVDIR] [DIR] (--drive-layout with
// a dir). Exit status: 0 the tables are in step (written or already so), 1 refused (the old
// tables stay), 2 the server or a file could not be reached (the old tables stay).
int sync_command(const SyncOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quilan::dirtool
