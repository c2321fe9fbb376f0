// Table files: opened read-only by DOS name, never created, shared for reading only.
#pragma once

namespace quilan {

void close_table(int handle);

}  // namespace quilan
