/*
 * Asks isatty about standard output; an error counts as no terminal.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

namespace quilan {

bool standard_output_is_terminal() {
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace quilan
