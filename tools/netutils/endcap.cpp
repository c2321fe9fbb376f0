// endcap: ends capturing. The user's default and the options capture set are taken off,
// so printing goes back to the site's default destination, which it names.
#include <cstdio>

#include "capture_state.h"
#include "command_line.h"
#include "default_destination.h"
#include "lpoptions.h"
#include "print_server.h"
#include "printable.h"

int main(int argc, char** argv) {
  using namespace quilan::netutils;
  constexpr const char* kName = "endcap";
  if (const auto answered = read_utility_line(kEndcapProgram, argc, argv).answered)
    return *answered;
  const auto file = state_file();
  if (!file) return fail(kName, kNoStateFile);
  const Connection connection;
  if (!connection.ok()) return fail(kName, connection.failure());
  const CaptureRecord record = load_record(*file);
  Destinations dests(connection);
  undo_capture(dests, record);
  if (!dests.save()) return fail(kName, "cannot write the print settings: " + last_error());
  if (!save_record(*file, {})) return fail(kName, "cannot write " + printable(file->string()));
  std::printf("Capturing ended. %s\n", where_printing_goes(connection, {}).c_str());
  return 0;
}
