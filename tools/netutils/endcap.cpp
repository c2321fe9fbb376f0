// endcap: ends capturing. The user's default and the options the last capture set are
// taken off, so printing goes back to where it went before (the site's default, unless the
// user chose another), which it names.
#include <cstdio>

#include "command_line.h"
#include "default_destination.h"
#include "print_server.h"
#include "printable.h"
#include "settings.h"

int main(int argc, char** argv) {
  using namespace quilan::netutils;
  constexpr const char* kName = "endcap";
  if (const auto answered = read_utility_line(kEndcapProgram, argc, argv).answered)
    return *answered;
  std::string error;
  const auto files = settings_files(error);
  if (!files) return fail(kName, error);
  SettingsChange change(*files);
  if (!change.error().empty()) return fail(kName, change.error());
  const Connection connection;
  if (!connection.ok()) return fail(kName, connection.failure());
  change.lpoptions.undo(change.record);
  change.record = {};
  if (const std::string why = change.commit(); !why.empty()) return fail(kName, why);
  const auto where = where_printing_goes(connection, {});
  if (!where) {
    std::printf("Capturing ended.\n");
    return fail(kName, connection.failure());
  }
  std::printf("Capturing ended. %s\n", where->c_str());
  return 0;
}
