/*
 * Runs start-up's directory reading without screens, records which table rows are read, and has an
 * external script write tables. Results pass through the globals `st` and `printer_dir`, so
 * shown_to resets both before it calls init and get_ques. A RowReads has to exist before the reads
 * it should record.
 */
#include "tests/support/directory_run.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "app/startup.h"
#include "directory/directory_state.h"
#include "platform/conio.h"
#include "platform/files.h"
#include "platform/virtual_console.h"
#include "state/run_state.h"
#include "tests/support/temp_dir.h"

namespace quilan::test {

namespace {

struct Bound {
  explicit Bound(Platform& p) { bind_platform(&p); }
  ~Bound() { bind_platform(nullptr); }
};

}  // namespace

Shown shown_to(const std::string& login) {
  VirtualConsole console;
  // Declared after the console, so the platform is unbound before the console is destroyed.
  const Bound bound(console);
  st = RunState{};
  printer_dir = DirectoryState{};
  init();
  st.user = login.c_str();
  get_ques();
  Shown shown;
  for (int n = 0; n < printer_dir.que_population; ++n) {
    shown.names.push_back(rtrim(printer_dir.display_line[n]));
    shown.descriptions.push_back(printer_dir.queue_mess[n]);
  }
  return shown;
}

RowReads::RowReads(std::size_t block_length, long header_length) {
  watch_table_reads([this, block_length, header_length](int, long offset, std::size_t count) {
    // Length alone selects the reads, as the first argument is ignored. With header length 97 and
    // block length 40, offset 178 gives (178 - 97 - 1) / 40 = row 2.
    if (count == block_length)
      rows_.push_back((offset - header_length - 1) / static_cast<long>(block_length));
  });
}

// The callback holds `this`, so it is removed before rows_ goes.
RowReads::~RowReads() {
  watch_table_reads({});
}

void python_site(const std::filesystem::path& dir, const std::string& rows) {
  // Has to outlive the command, which reads its standard input from a file in here.
  TempDir scratch;
  scratch.write("rows.txt", rows);
  const std::string command = std::string("timeout 60 ") + QUILAN_PYTHON + " '" +
                              QUILAN_SOURCE_DIR + "/tests/fixtures/dbf_site.py' '" + dir.string() +
                              "' < '" + (scratch / "rows.txt").string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string rtrim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace quilan::test
