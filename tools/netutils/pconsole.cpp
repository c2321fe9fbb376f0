// pconsole: the print console on the terminal it is started from.
#include <cstdio>

#include "command_line.h"
#include "console.h"
#include "print_server.h"
#include "printable.h"
#include "settings.h"

int main(int argc, char** argv) {
  using namespace quilan::netutils;
  constexpr const char* kName = "pconsole";
  // A command line that is fully answered already ends the program here, with its status, before
  // settings or server are touched.
  if (const auto answered = read_utility_line(kPconsoleProgram, argc, argv).answered)
    return *answered;
  std::string error;
  // Settings are checked first, as connecting may take until the deadline.
  if (const auto files = settings_files(error))
    if (const std::string why = lpoptions_error(*files); !why.empty()) return fail(kName, why);
  const Connection connection;
  if (!connection.ok()) return fail(kName, connection.failure());
  return run_console(connection, stdin, stdout);
}
