// Prints the lookup's estimated row for each capital initial in a table of ROWS rows, as
// "INITIAL ROW" lines, so that the bench can lay out a table as a site's tool would: each
// initial's logins beginning where the lookup expects them.
//     estimated_rows ROWS
#include <cstdio>
#include <cstdlib>

#include "directory/estimate.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: estimated_rows ROWS\n");
    return 2;
  }
  const auto rows = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  for (unsigned char initial = 'A'; initial <= 'Z'; ++initial)
    std::printf("%c %llu\n", initial,
                static_cast<unsigned long long>(quilan::estimated_row(initial, rows)));
  return 0;
}
