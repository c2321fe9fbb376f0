#include "app/state.h"

namespace quilan {

State st;

}  // namespace quilan
