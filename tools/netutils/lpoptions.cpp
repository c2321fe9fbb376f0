#include "lpoptions.h"

namespace quilan::netutils {

void undo_capture(Destinations& dests, const CaptureRecord& record) {
  for (cups_dest_t& dest : dests.all()) dest.is_default = 0;
  cups_dest_t* captured = record.queue.empty() ? nullptr : dests.find(record.queue);
  if (!captured) return;
  for (const Option& o : record.applied) {
    const char* now = cupsGetOption(o.name.c_str(), captured->num_options, captured->options);
    if (now && o.value == now)
      captured->num_options =
          cupsRemoveOption(o.name.c_str(), captured->num_options, &captured->options);
  }
}

void apply_capture(cups_dest_t& dest, const std::vector<Option>& options) {
  dest.is_default = 1;
  for (const Option& o : options)
    dest.num_options =
        cupsAddOption(o.name.c_str(), o.value.c_str(), dest.num_options, &dest.options);
}

}  // namespace quilan::netutils
