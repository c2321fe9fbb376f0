// capture: sends the user's printing to a queue of the print server (their default
// destination with the chosen options), shows where it goes, or takes a request to
// capture into a file, which the print system cannot do.
#include <cstdio>
#include <string>
#include <vector>

#include "capture_plan.h"
#include "capture_state.h"
#include "command_line.h"
#include "default_destination.h"
#include "lpoptions.h"
#include "print_server.h"
#include "printable.h"

namespace quilan::netutils {
namespace {

constexpr const char* kName = "capture";

int show(const Connection& connection, const CaptureRecord& record) {
  const Destinations dests(connection, Destinations::Which::default_only);
  const PrintTarget target = print_target(connection, dests, record);
  std::printf("%s\n", target_line(target, connection).c_str());
  if (const std::string options = target_options(target); !options.empty())
    std::printf("Its options: %s\n", options.c_str());
  if (target.why == PrintTarget::Why::capture && !record.recorded.empty())
    std::printf("Recorded only, not applied by CUPS: %s.\n",
                printable(recorded_words(record.recorded)).c_str());
  if (!record.file.empty())
    std::printf("Asked to capture into %s, which CUPS cannot do.\n",
                printable(record.file).c_str());
  return 0;
}

int to_queue(const Connection& connection, const std::filesystem::path& file, CaptureRecord record,
             const CaptureCommand& command) {
  Destinations dests(connection);
  cups_dest_t* dest = dests.find(command.target);
  if (!dest)
    return fail(kName, printable(command.target) + ": no such queue for " + printable(cupsUser()) +
                           " on " + connection.server());
  const DestinationSupport support(connection, dest);
  const CapturePlan plan = plan_capture(command.choices, support, cupsUser());
  if (!plan.refused.empty())
    return fail(kName, plan.refused + " is not accepted by " + printable(command.target) + " on " +
                           connection.server());
  undo_capture(dests, record);
  apply_capture(*dest, plan.applied);
  if (!dests.save()) return fail(kName, "cannot write the print settings: " + last_error());
  record.queue = dest->name;
  record.applied = plan.applied;
  record.recorded = plan.recorded;
  if (!save_record(file, record)) return fail(kName, "cannot write " + printable(file.string()));
  std::printf("%s\n", confirmation(record.queue, plan).c_str());
  return 0;
}

// Records the request and says where printing still goes: status 1, as nothing changed.
int to_file(const Connection& connection, const std::filesystem::path& file, CaptureRecord record,
            const std::string& target) {
  record.file = target;
  if (!save_record(file, record)) return fail(kName, "cannot write " + printable(file.string()));
  std::printf("Printing is not redirected to %s: CUPS cannot capture into a file.\n",
              printable(target).c_str());
  std::printf("%s\n", where_printing_goes(connection, record).c_str());
  return 1;
}

int run(const Program& program, const std::vector<std::string>& words) {
  std::string error;
  const auto command = parse_capture(words, error);
  if (!command) return refuse_line(program, error);
  const auto file = state_file();
  if (!file) return fail(kName, kNoStateFile);
  const Connection connection;
  if (!connection.ok()) return fail(kName, connection.failure());
  const CaptureRecord record = load_record(*file);
  switch (command->kind) {
    case CaptureCommand::Kind::show:
      return show(connection, record);
    case CaptureCommand::Kind::file:
      return to_file(connection, *file, record, command->target);
    case CaptureCommand::Kind::queue:
      break;
  }
  return to_queue(connection, *file, record, *command);
}

}  // namespace
}  // namespace quilan::netutils

int main(int argc, char** argv) {
  using namespace quilan::netutils;
  const quilan::Program program = capture_program(argv[0]);
  const UtilityLine read = read_utility_line(program, argc, argv);
  if (read.answered) return *read.answered;
  return run(program, read.line.operands);
}
