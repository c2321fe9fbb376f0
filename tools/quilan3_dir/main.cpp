// quilan3-dir: checks, builds and dumps the printer directory of the menu.
#include <iostream>
#include <string>
#include <vector>

#include "tools/quilan3_dir/build.h"
#include "tools/quilan3_dir/check.h"
#include "tools/quilan3_dir/dump.h"
#include "tools/quilan3_dir/import_cups.h"
#include "tools/quilan3_dir/open_table.h"
#include "tools/quilan3_dir/report.h"

namespace quilan::dirtool {
namespace {

constexpr int kTroubleStatus = 2;

constexpr const char* kUsage =
    "usage: quilan3-dir check [--json] [DIR]\n"
    "       quilan3-dir build PRINTERS.csv QUEUES.csv [DIR]\n"
    "       quilan3-dir dump [--printers | --queues] [DIR]\n"
    "       quilan3-dir import-cups [--logins FILE] [DIR]\n"
    "DIR is the directory of printer.dbf and queues.dbf, the current one by default.\n"
    "PRINTERS.csv has lines login,queue; QUEUES.csv lines queue,location,message.\n";

struct Arguments {
  std::string command;
  std::vector<std::string> options, operands;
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

int check(const Arguments& a) {
  const bool json = a.options == std::vector<std::string>{"--json"};
  if ((!json && !a.options.empty()) || a.operands.size() > 1) return usage();
  const std::string dir = a.operands.empty() ? "." : a.operands[0];
  const OpenTable printer(dir, "printer.dbf", std::cerr);
  if (!printer.ok()) return kTroubleStatus;
  const OpenTable queues(dir, "queues.dbf", std::cerr);
  if (!queues.ok()) return kTroubleStatus;
  const CheckReport report = check_tables(printer.handle(), queues.handle());
  if (json)
    print_json(report, std::cout);
  else
    print_report(report, std::cout);
  return report.status();
}

int build(const Arguments& a) {
  if (!a.options.empty() || a.operands.size() < 2 || a.operands.size() > 3) return usage();
  return build_command(a.operands[0], a.operands[1], a.operands.size() == 3 ? a.operands[2] : ".",
                       std::cout, std::cerr);
}

int dump(const Arguments& a) {
  DumpPart part = DumpPart::both;
  if (a.options.size() > 1 || a.operands.size() > 1) return usage();
  if (!a.options.empty()) {
    if (a.options[0] == "--printers")
      part = DumpPart::printers;
    else if (a.options[0] == "--queues")
      part = DumpPart::queues;
    else
      return usage();
  }
  return dump_command(a.operands.empty() ? "." : a.operands[0], part, std::cout, std::cerr);
}

}  // namespace
}  // namespace quilan::dirtool

int main(int argc, char** argv) {
  using namespace quilan::dirtool;
  const Arguments a = split(argc, argv);
  if (a.command == "check") return check(a);
  if (a.command == "build") return build(a);
  if (a.command == "dump") return dump(a);
  if (a.command == "import-cups")
    return import_cups_command({argv + 2, argv + argc}, std::cout, std::cerr);
  if (a.command == "--help" || a.command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  return usage();
}
