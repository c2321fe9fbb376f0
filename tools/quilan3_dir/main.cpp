// quilan3-dir: checks, builds and dumps the printer directory of the menu, and brings it
// in step with the print server.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_options.h"
#include "platform/terminal_text.h"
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

// The exit status when a table cannot be opened or the drive layout cannot be worked out.
constexpr int kTroubleStatus = 2;

constexpr Option kCheckOptions[] = {
    {"cups", "", "compare the tables with what the print server allows"},
    {"json", "", "write the report as JSON"},
};

// Put together at run time, so it has to stay above kBuildOptions: objects of one source file are
// initialized in the order they are defined.
const std::string kLockWaitPurpose = cat(
    {"wait at most SECONDS for another build (default ", std::to_string(kLockWaitSeconds), ")"});
// Defined once because build and sync both offer it, and both refuse it without DIR.
constexpr Option kDriveLayout = {"drive-layout", "",
                                 "take DIR as drive K: and write K:\\shared\\prntr"};
const Option kBuildOptions[] = {
    kDriveLayout,
    {"lock-wait", "SECONDS", kLockWaitPurpose, "a number of seconds", kMostLockWaitSeconds},
};
constexpr std::string_view kDriveLayoutNeedsDir = "--drive-layout needs the directory DIR";

constexpr Option kDumpOptions[] = {
    {"printers", "", "only printer.dbf"},
    {"queues", "", "only queues.dbf"},
    {"raw", "", "the field bytes as they are (never to a terminal)"},
};

// Shared by import-cups and sync, which both read a missing option as an empty file name, meaning
// the accounts of the passwd database.
constexpr Option kLogins = {"logins", "FILE", "the logins of a queue open to everyone, one a line",
                            "a file"};
constexpr Option kImportCupsOptions[] = {kLogins};

constexpr Option kSyncOptions[] = {
    kDriveLayout,
    kLogins,
    {"csv", "CSVDIR", "keep the CSV sources in CSVDIR for review", "a directory"},
};

constexpr std::string_view kTablesNote =
    "DIR is the directory of printer.dbf and queues.dbf. Without it the tables are\n"
    "those the menu opens: in the current directory, else K:\\shared\\prntr\\\n"
    "(prntr.dbf and queues.dbf) below the directory that QUILAN_DRIVE_K names.\n";

const std::string kCheckNote =
    cat({kTablesNote,
         "--cups reports instead each login and queue the tables list that the print\n"
         "server refuses, and each queue it lets a listed login use that they leave out.\n"});

// The two numbers are the fewest and the most operands: 0 and 1 for an optional DIR, 2 and 3 for
// build, whose handler takes files[0] and files[1] without counting them first. Each name here
// must also be compared in main, where a name that matches nothing else runs sync.
const Command kCommands[] = {
    {"check", "Report whether the menu finds each login's queues", "[DIR]", 0, 1, kCheckOptions,
     kCheckNote},
    {"build", "Write printer.dbf and queues.dbf from two CSV files",
     "PRINTERS.csv QUEUES.csv [DIR]", 2, 3, kBuildOptions,
     "PRINTERS.csv has lines login,queue; QUEUES.csv lines queue,location,message\n"
     "(UTF-8). Without DIR the tables are written where the menu opens them.\n"
     "--drive-layout takes DIR as the directory of drive K: and writes the K: layout\n"
     "below it.\n"},
    {"dump", "Write the rows of the tables as the CSV that build reads", "[DIR]", 0, 1,
     kDumpOptions, kTablesNote},
    {"import-cups", "Write printers.csv and queues.csv from the print server's queues", "[DIR]", 0,
     1, kImportCupsOptions,
     "DIR is the current directory unless given. A queue's logins are those that CUPS\n"
     "lets print to it; a queue open to everyone gets the logins of FILE, else the\n"
     "accounts of the password database with a user ID of 1000 or more.\n"},
    {"sync", "Bring the tables in step with the print server's queues", "[DIR]", 0, 1, kSyncOptions,
     "sync is import-cups then build in one step: it writes no CSV file unless --csv\n"
     "keeps them, puts both tables in place or neither, and says what changed. Without\n"
     "DIR the tables are written where the menu opens them; --drive-layout takes DIR\n"
     "as the directory of drive K: and writes the K: layout below it.\n"},
};

const Program kProgram = {
    "quilan3-dir",
    QUILAN_VERSION,
    {"", "Check, build and dump the printer directory of quilan3, or sync it with CUPS"},
    kCommands,
};

// A complaint about the command line, in the reader's form.
int refuse(const CommandLine& line, std::string_view complaint) {
  // Reads line.command, so it is for the handlers alone, which main calls once a command is known.
  // The result is the exit status, and handlers return it directly.
  return quilan::refuse(kProgram, *line.command, complaint, stderr, shown_on_terminal);
}

// The tables a command works on: in the folder named, else where the menu finds them.
TablePlace place_of(const CommandLine& line) {
  // For the commands that read existing tables; build and sync choose where to write by other
  // means.
  return line.operands.empty() ? place_as_the_menu_finds() : place_in(line.operands[0]);
}

int check(const CommandLine& line) {
  const TablePlace place = place_of(line);
  // Handed over before any table is opened here, with the place alone; --json still applies to
  // that report.
  if (line.has("cups")) return check_cups_command(place, line.has("json"), std::cout, std::cerr);
  // Both tables stay open until the function returns, because check_tables works on their handles.
  // If the first fails, the second is not tried.
  const OpenTable printer(place.printer, std::cerr);
  if (!printer.ok()) return kTroubleStatus;
  const OpenTable queues(place.queues, std::cerr);
  if (!queues.ok()) return kTroubleStatus;
  const CheckReport report =
      check_tables({printer.handle(), printer.path()}, {queues.handle(), queues.path()});
  // A refusal goes to standard error and leaves standard output empty, so a reader of --json gets
  // no report in place of a half-written one.
  if (!report.refused.empty()) {
    std::cerr << "quilan3-dir: " << report.refused << "\n";
    return report.status();
  }
  if (line.has("json"))
    print_json(report, std::cout);
  else
    print_report(report, std::cout);
  return report.status();
}

int build(const CommandLine& line) {
  const std::vector<std::string>& files = line.operands;
  BuildTarget target;
  // The first two operands are the CSV files, so DIR was given exactly when there are three. With
  // --drive-layout, DIR stands for the whole drive and drive_layout_in finds the folder below it;
  // without the option, DIR itself is the folder.
  if (line.has("drive-layout")) {
    if (files.size() != 3) return refuse(line, kDriveLayoutNeedsDir);
    std::string error;
    target = drive_layout_in(files[2], error);
    // An empty folder is how drive_layout_in tells that it failed, with the reason in `error`.
    if (target.folder.empty()) {
      std::cerr << "quilan3-dir: " << shown(error) << "\n";
      return kTroubleStatus;
    }
  } else {
    target = files.size() == 3 ? target_in(files[2]) : target_as_the_menu_finds();
  }
  return build_command(files[0], files[1], target, line.number("lock-wait", kLockWaitSeconds),
                       std::cout, std::cerr);
}

int dump(const CommandLine& line) {
  if (line.has("printers") && line.has("queues"))
    return refuse(line, "--printers and --queues exclude each other");
  // At most one of the two options is left by now, so the order of these tests does not matter;
  // with neither, both tables are dumped.
  const DumpPart part = line.has("printers") ? DumpPart::printers
                        : line.has("queues") ? DumpPart::queues
                                             : DumpPart::both;
  return dump_command(place_of(line), part, line.has("raw") ? DumpBytes::raw : DumpBytes::text,
                      std::cout, std::cerr);
}

int import_cups(const CommandLine& line) {
  // Without DIR this writes to the current directory, unlike build and sync, which then write
  // where the menu opens its tables.
  return import_cups_command(line.value("logins").value_or(""),
                             line.operands.empty() ? "." : line.operands[0], std::cout, std::cerr);
}

// The sync subcommand: the tables built again from the print server's queues.
int sync_tables(const CommandLine& line) {
  // Options not given become empty strings: no logins file means the accounts, no CSV directory
  // means no CSV is kept, and no DIR means the menu's own place.
  SyncOptions options;
  options.logins_file = line.value("logins").value_or("");
  options.csv_dir = line.value("csv").value_or("");
  options.dir = line.operands.empty() ? "" : line.operands[0];
  options.drive_layout = line.has("drive-layout");
  // Tests the text and not the operand count, so an operand that is an empty string is refused as
  // well.
  if (options.drive_layout && options.dir.empty()) return refuse(line, kDriveLayoutNeedsDir);
  return sync_command(options, std::cout, std::cerr);
}

}  // namespace
}  // namespace quilan::dirtool

// Parses the words, lets answer_before_running end the program if it has an answer, then picks the
// handler by the command's name; what the handler returns is the exit status.
int main(int argc, char** argv) {
  using namespace quilan::dirtool;
  const std::vector<std::string> words(argv + 1, argv + argc);
  const quilan::CommandLine line = quilan::read_command_line(kProgram, words);
  // Has to come before line.command is used below: a returned status means there is no command to
  // run.
  if (const auto answered =
          quilan::answer_before_running(kProgram, line, stdout, stderr, quilan::shown_on_terminal))
    return *answered;
  const std::string_view command = line.command->name;
  if (command == "check") return check(line);
  if (command == "build") return build(line);
  if (command == "dump") return dump(line);
  if (command == "import-cups") return import_cups(line);
  return sync_tables(line);  // the last of kCommands
}
