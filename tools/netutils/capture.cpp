// capture: sends the user's printing to a queue of the print server (their default
// destination with the chosen options), or into a file through the server's file queue,
// or shows where it goes.
#include <cstdio>
#include <string>
#include <vector>

#include "capture_plan.h"
#include "capture_state.h"
#include "command_line.h"
#include "default_destination.h"
#include "dest_support.h"
#include "file_capture.h"
#include "print_server.h"
#include "printable.h"
#include "queue_check.h"
#include "settings.h"

namespace quilan::netutils {
namespace {

constexpr const char* kName = "capture";

int show(const Connection& connection, const SettingsFiles& files) {
  std::string error;
  const auto record = read_record(files, error);
  if (!record) return fail(kName, error);
  const Destinations dests(connection, Destinations::Which::default_only);
  const auto target = print_target(connection, dests, *record);
  if (!target) return fail(kName, connection.failure());
  std::printf("%s\n", target_line(*target, connection).c_str());
  if (const std::string options = target_options(*target); !options.empty())
    std::printf("Its options: %s\n", options.c_str());
  if (target->why == PrintTarget::Why::capture && !record->recorded.empty())
    std::printf("Recorded only, not applied by CUPS: %s.\n",
                printable(recorded_words(record->recorded)).c_str());
  return 0;
}

// What a capture makes of the settings: `queue` the default with `applied`; the file, when
// it is a capture into one.
struct Capture {
  std::string queue;
  CapturePlan plan;
  std::string file;
};

// Replaces the previous capture with `capture`, both files or neither.
int commit(SettingsChange& change, const Capture& capture) {
  change.lpoptions.undo(change.record);
  CaptureRecord record;
  record.queue = capture.queue;
  record.applied = capture.plan.applied;
  record.prior = change.lpoptions.apply(capture.queue, capture.plan.applied);
  record.recorded = capture.plan.recorded;
  record.file = capture.file;
  change.record = record;
  if (const std::string error = change.commit(); !error.empty()) return fail(kName, error);
  return 0;
}

int to_queue(const Connection& connection, SettingsChange& change, const CaptureCommand& command) {
  const Destinations dests(connection);
  cups_dest_t* dest = nullptr;
  if (const QueueAnswer answer = look_up_queue(connection, dests, command.target, dest);
      answer != QueueAnswer::usable)
    return fail(kName, queue_refusal(answer, command.target, connection));
  const DestinationSupport support(connection, dest);
  if (!support.ok()) return fail(kName, connection.failure());
  const CapturePlan plan = plan_capture(command.choices, support, cupsUser());
  if (plan.unanswered) return fail(kName, connection.failure());
  if (!plan.refused.empty())
    return fail(kName, plan.refused + " is not accepted by " + printable(command.target) + " on " +
                           connection.server());
  if (const int status = commit(change, {dest->name, plan, ""})) return status;
  std::printf("%s\n", confirmation(dest->name, plan).c_str());
  return 0;
}

// Makes the server's file queue the default, with the file's absolute path as its option.
int to_file(const Connection& connection, SettingsChange& change, const std::string& target) {
  std::string error;
  const auto path = capture_file_path(target, error);
  if (!path) return fail(kName, error);
  const Destinations dests(connection);
  cups_dest_t* dest = nullptr;
  const QueueAnswer answer = look_up_queue(connection, dests, kFileQueue, dest);
  if (answer == QueueAnswer::missing)
    return fail(kName, "capture into a file is not set up on " + connection.server() +
                           ": it has no queue " + kFileQueue);
  if (answer != QueueAnswer::usable)
    return fail(kName, queue_refusal(answer, kFileQueue, connection));
  CapturePlan plan;
  plan.applied.push_back({kFileOption, *path});
  if (const int status = commit(change, {dest->name, plan, *path})) return status;
  std::string line = "Capturing into " + printable(*path);
  if (const auto named = environment_destination())
    line += ", but " + std::string(named->first) + " sends lp to " + printable(named->second);
  std::printf("%s.\n", line.c_str());
  return 0;
}

int run(const Program& program, const std::vector<std::string>& words) {
  std::string error;
  const auto command = parse_capture(words, error);
  if (!command) return refuse_line(program, error);
  if (command->kind == CaptureCommand::Kind::queue)
    if (const std::string why = queue_name_error(command->target); !why.empty())
      return fail(kName, "the queue name " + printable(command->target) + " " + why);
  const auto files = settings_files(error);
  if (!files) return fail(kName, error);
  if (const std::string why = lpoptions_error(*files); !why.empty()) return fail(kName, why);
  // Printing into a file goes through the server's file queue, whose backend writes as the
  // job's owner: a server elsewhere would write on its own disk, not into the user's file.
  if (command->kind == CaptureCommand::Kind::file && !server_on_this_machine())
    return fail(kName, "cannot capture into a file through " + printable(cupsServer()) +
                           ": the print server is not on this machine, so it cannot write "
                           "into this user's files");
  if (command->kind == CaptureCommand::Kind::show) {
    const Connection connection;
    if (!connection.ok()) return fail(kName, connection.failure());
    return show(connection, *files);
  }
  // The lock comes first: the server's answers and the change are then those of one
  // moment, and the last capture to take the lock is the one that stands.
  SettingsChange change(*files);
  if (!change.error().empty()) return fail(kName, change.error());
  const Connection connection;
  if (!connection.ok()) return fail(kName, connection.failure());
  if (command->kind == CaptureCommand::Kind::file)
    return to_file(connection, change, command->target);
  return to_queue(connection, change, *command);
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
