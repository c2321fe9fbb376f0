// A directory table opened as the menu opens it, for as long as the object lives.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/quilan3_dir/table_place.h"
#include "tools/quilan3_dir/table_rows.h"

namespace quilan::dirtool {

class OpenTable {
 public:
  // Says on `err` why, when the table cannot be opened.
  OpenTable(const TableName& name, std::ostream& err);
  ~OpenTable();
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

  bool ok() const { return handle_ >= 0; }
  int handle() const { return handle_; }
  // The file the name stands for; empty when it stands for none.
  const std::string& path() const { return path_; }

 private:
  int handle_;
  std::string path_;
};

// The path a table of `dir` goes to: the entry that the menu would open under `name`
// (matched without regard to case), else `name` itself.
std::string table_path(const std::string& dir, const std::string& name);

// Opens and reads a table whole; none, said on `err`, when it cannot be.
std::optional<LoadedTable> loaded_table(const TableName& name, const char* what, std::ostream& err);

}  // namespace quilan::dirtool
