// pconsole: the print console on the terminal it is started from.
#include <cstdio>

#include "console.h"
#include "print_server.h"
#include "printable.h"

int main(int argc, char**) {
  using namespace quilan::netutils;
  if (argc > 1) return fail("pconsole", "usage: pconsole");
  const Connection connection;
  if (!connection.ok()) return fail("pconsole", connection.failure());
  return run_console(connection, stdin, stdout);
}
