// Any bytes as printer.dbf and queues.dbf: the lookup and the merge must stay inside their
// buffers, end, and leave a list the menu can draw; and the directory tool's worked-out
// lookup and merge must list what the menu lists.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "tools/quilan3_dir/menu_model.h"
#include "tools/quilan3_dir/menu_view.h"

namespace {

const std::string& work_dir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/quilan-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    return std::string(pattern);
  }();
  return dir;
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

// Input: one byte of login (its initial picks the estimate), two bytes of the length of
// printer.dbf, then printer.dbf and the rest as queues.dbf.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string login = std::string(1, static_cast<char>(data[0])) + "AB7";
  const std::size_t split = std::min<std::size_t>(size - 3, data[1] | (data[2] << 8));
  write_file(work_dir() + "/printer.dbf", data + 3, split);
  write_file(work_dir() + "/queues.dbf", data + 3 + split, size - 3 - split);

  const int printer = quilan::open_table("printer.dbf", work_dir().c_str());
  const int queues = quilan::open_table("queues.dbf", work_dir().c_str());
  if (printer >= 0 && queues >= 0) {
    const auto shown = quilan::menu_view(login, printer, queues);
    if (shown.size() > 60) abort();
    for (const auto& q : shown)
      if (q.name.size() > 29 || q.description.size() > 39) abort();
    std::string error;
    const auto printer_table = quilan::dirtool::load_table(printer, "printer.dbf", error);
    const auto queues_table = quilan::dirtool::load_table(queues, "queues.dbf", error);
    if (!printer_table || !queues_table) abort();
    quilan::dirtool::MenuModel model(printer_table->image, queues_table->image);
    const auto worked_out = model.shown(login);
    if (worked_out.size() != shown.size()) abort();
    for (std::size_t n = 0; n < shown.size(); ++n)
      if (worked_out[n].name != shown[n].name || worked_out[n].description != shown[n].description)
        abort();
  }
  if (printer >= 0) quilan::close_table(printer);
  if (queues >= 0) quilan::close_table(queues);
  return 0;
}
