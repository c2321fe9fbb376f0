/*
 * Creates a uniquely named directory that is removed with its object, and switches the current
 * directory for a scope; declare the switch after the directory, so that it is undone before the
 * removal.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quilan::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quilan-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed open shows here too, as the stream stays failed.
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  // A missing file gives empty text, just as an empty file does.
  bytes << in.rdbuf();
  return bytes.str();
}

InDirectory::InDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() {
  std::filesystem::current_path(previous_);
}

}  // namespace quilan::test
