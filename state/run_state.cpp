#include "state/run_state.h"

namespace quilan {

RunState st;

}  // namespace quilan
