// pconsole: the print console on the terminal it is started from.
#include <cstdio>

#include "command_line.h"
#include "console.h"
#include "print_server.h"
#include "printable.h"

int main(int argc, char** argv) {
  using namespace quilan::netutils;
  if (const auto answered = read_utility_line(kPconsoleProgram, argc, argv).answered)
    return *answered;
  const Connection connection;
  if (!connection.ok()) return fail("pconsole", connection.failure());
  return run_console(connection, stdin, stdout);
}
