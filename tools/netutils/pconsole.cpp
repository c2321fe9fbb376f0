// Stand-in for the network's print console: the print queues of the directory in the
// current directory's queues.dbf, where printing goes now, and a wait for Enter.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "capture_state.h"

namespace netutils {
namespace {

constexpr const char* kName = "pconsole";
constexpr const char* kTable = "queues.dbf";
// A row of queues.dbf: deletion flag, location (4), message (36), queue name (27).
constexpr std::size_t kNameAt = 41, kNameWidth = 27, kRowWidth = kNameAt + kNameWidth;
constexpr std::size_t kColumnWidth = 19, kNamesPerLine = 4;

unsigned little_endian(const std::string& bytes, std::size_t at, int width) {
  unsigned value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The names of the live rows, in table order; false when the file is no such table.
bool queue_names(std::vector<std::string>& names) {
  std::ifstream in(kTable, std::ios::binary);
  std::string header(12, '\0');
  if (!in.read(header.data(), 12)) return false;
  const unsigned rows = little_endian(header, 4, 4), first = little_endian(header, 8, 2),
                 width = little_endian(header, 10, 2);
  if (width < kRowWidth) return false;
  std::string row(width, '\0');
  in.seekg(first);
  for (unsigned r = 0; r < rows && in.read(row.data(), width); ++r) {
    if (row[0] == '*') continue;
    std::string name = row.substr(kNameAt, kNameWidth);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(printable(name));
  }
  return true;
}

int run() {
  std::vector<std::string> names;
  if (!queue_names(names))
    return fail(kName, std::string("no print queues here: cannot read ") + kTable);
  std::printf("Print queues (%zu):\n", names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last_on_line = (i + 1) % kNamesPerLine == 0 || i + 1 == names.size();
    if (last_on_line)
      std::printf("%s\n", names[i].c_str());
    else
      std::printf("%-*s ", static_cast<int>(kColumnWidth), names[i].c_str());
  }
  if (const auto file = state_file()) std::printf("\n%s\n", describe(load_capture(*file)).c_str());
  std::printf("Press Enter to return.");
  std::fflush(stdout);
  for (int ch = std::getchar(); ch != '\n' && ch != EOF; ch = std::getchar()) {
  }
  std::putchar('\n');
  return 0;
}

}  // namespace
}  // namespace netutils

int main() {
  return netutils::run();
}
