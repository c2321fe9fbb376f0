#include "directory/directory_state.h"

namespace quilan {

DirectoryState printer_dir;

}  // namespace quilan
