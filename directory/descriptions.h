// Each listed queue's location and message, in one merged pass over queues.dbf.
#pragma once

namespace quilan {

void read_file2();

}  // namespace quilan
