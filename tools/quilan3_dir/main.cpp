// quilan3-dir: checks, builds and dumps the printer directory of the menu.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/quilan3_dir/build.h"
#include "tools/quilan3_dir/check.h"
#include "tools/quilan3_dir/check_cups.h"
#include "tools/quilan3_dir/dump.h"
#include "tools/quilan3_dir/import_cups.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/report.h"
#include "tools/quilan3_dir/sync.h"
#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr int kTroubleStatus = 2;

constexpr const char* kUsage =
    "usage: quilan3-dir check [--json] [DIR]\n"
    "       quilan3-dir build [--drive-layout] [--lock-wait=SECONDS] PRINTERS.csv QUEUES.csv "
    "[DIR]\n"
    "       quilan3-dir dump [--printers | --queues] [--raw] [DIR]\n"
    "       quilan3-dir check --cups [--json] [DIR]\n"
    "       quilan3-dir import-cups [--logins FILE] [DIR]\n"
    "       quilan3-dir sync [--drive-layout] [--logins FILE] [--csv DIR] [DIR]\n"
    "       quilan3-dir --help | --version\n"
    "DIR is the directory of printer.dbf and queues.dbf. Without it the tables are those\n"
    "the menu opens: in the current directory, else K:\\shared\\prntr\\ (prntr.dbf and\n"
    "queues.dbf) below the directory that QUILAN_DRIVE_K names. build --drive-layout\n"
    "takes DIR as that directory and writes the K: layout below it. A build waits for\n"
    "another in the same folder at most --lock-wait seconds (10; at most 3600).\n"
    "PRINTERS.csv has lines login,queue; QUEUES.csv lines queue,location,message (UTF-8).\n"
    "sync is import-cups then build in one step, writing no CSV (--csv DIR keeps them);\n"
    "check --cups compares the tables with what the print server allows.\n";

struct Arguments {
  std::string command;
  std::vector<std::string> options, operands;
  bool has(const char* option) const {
    for (const std::string& o : options)
      if (o == option) return true;
    return false;
  }
  // Whether every option is one of `allowed` (those ending in '=' take a value).
  bool only(std::initializer_list<const char*> allowed) const {
    for (const std::string& o : options) {
      bool known = false;
      for (const char* a : allowed) known = known || o == a || is_valued(o, a);
      if (!known) return false;
    }
    return true;
  }
  // The value of an option given as `name=value`, or none.
  std::optional<std::string> value(const char* name) const {
    for (const std::string& o : options)
      if (is_valued(o, name)) return o.substr(std::strlen(name));
    return std::nullopt;
  }
  static bool is_valued(const std::string& option, const char* name) {
    const std::size_t length = std::strlen(name);
    return name[length - 1] == '=' && option.compare(0, length, name) == 0;
  }
};

Arguments split(int argc, char** argv) {
  Arguments a;
  if (argc > 1) a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    (arg.size() > 2 && arg.rfind("--", 0) == 0 ? a.options : a.operands).push_back(arg);
  }
  return a;
}

int usage() {
  std::cerr << kUsage;
  return kTroubleStatus;
}

TablePlace place_of(const Arguments& a) {
  return a.operands.empty() ? place_as_the_menu_finds() : place_in(a.operands[0]);
}

int check(const Arguments& a) {
  if (!a.only({"--json"}) || a.operands.size() > 1) return usage();
  const TablePlace place = place_of(a);
  const OpenTable printer(place.printer, std::cerr);
  if (!printer.ok()) return kTroubleStatus;
  const OpenTable queues(place.queues, std::cerr);
  if (!queues.ok()) return kTroubleStatus;
  const CheckReport report = check_tables(printer.handle(), queues.handle());
  if (!report.refused.empty()) {
    std::cerr << "quilan3-dir: " << report.refused << "\n";
    return report.status();
  }
  if (a.has("--json"))
    print_json(report, std::cout);
  else
    print_report(report, std::cout);
  return report.status();
}

// A whole number of seconds from 0 to the most a build waits; none otherwise.
std::optional<int> lock_wait(const Arguments& a) {
  const auto given = a.value("--lock-wait=");
  if (!given) return kLockWaitSeconds;
  if (given->empty() || given->size() > 4 ||
      given->find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int seconds = std::stoi(*given);
  return seconds <= kMostLockWaitSeconds ? std::optional<int>(seconds) : std::nullopt;
}

int build(const Arguments& a) {
  const auto wait = lock_wait(a);
  if (!a.only({"--drive-layout", "--lock-wait="}) || !wait || a.operands.size() < 2 ||
      a.operands.size() > 3)
    return usage();
  BuildTarget target;
  if (a.has("--drive-layout")) {
    if (a.operands.size() != 3) return usage();
    std::string error;
    target = drive_layout_in(a.operands[2], error);
    if (target.folder.empty()) {
      std::cerr << "quilan3-dir: " << shown(error) << "\n";
      return kTroubleStatus;
    }
  } else {
    target = a.operands.size() == 3 ? target_in(a.operands[2]) : target_as_the_menu_finds();
  }
  return build_command(a.operands[0], a.operands[1], target, *wait, std::cout, std::cerr);
}

int dump(const Arguments& a) {
  if (!a.only({"--printers", "--queues", "--raw"}) || a.operands.size() > 1 ||
      (a.has("--printers") && a.has("--queues")))
    return usage();
  const DumpPart part = a.has("--printers") ? DumpPart::printers
                        : a.has("--queues") ? DumpPart::queues
                                            : DumpPart::both;
  return dump_command(place_of(a), part, a.has("--raw") ? DumpBytes::raw : DumpBytes::text,
                      std::cout, std::cerr);
}

}  // namespace
}  // namespace quilan::dirtool

int main(int argc, char** argv) {
  using namespace quilan::dirtool;
  const Arguments a = split(argc, argv);
  if (a.command == "check" && a.has("--cups"))
    return check_cups_command({argv + 2, argv + argc}, std::cout, std::cerr);
  if (a.command == "check") return check(a);
  if (a.command == "build") return build(a);
  if (a.command == "dump") return dump(a);
  if (a.command == "sync") return sync_command({argv + 2, argv + argc}, std::cout, std::cerr);
  if (a.command == "import-cups")
    return import_cups_command({argv + 2, argv + argc}, std::cout, std::cerr);
  if (a.command == "--help" || a.command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (a.command == "--version") {
    std::cout << "quilan3-dir " << QUILAN_VERSION << "\n";
    return 0;
  }
  if (!a.command.empty()) std::cerr << "quilan3-dir: " << shown(a.command) << " is not a command\n";
  return usage();
}
