// What the process's standard streams are connected to.
#pragma once

namespace quilan {

// Whether standard output is a terminal, which would act on control bytes written to it.
bool standard_output_is_terminal();

}  // namespace quilan
