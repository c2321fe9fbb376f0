// The user's print settings (their lpoptions) as the utilities change them: line by line,
// only the default mark and the options a capture set, never a line they did not change
// (another server's queues, instances, lines they do not understand).
#pragma once

#include <string>
#include <vector>

#include "capture_state.h"

namespace quilan::netutils {

class Lpoptions {
 public:
  explicit Lpoptions(const std::string& text);
  // The settings as they are to be written: unchanged lines byte for byte.
  std::string text() const;

  // Takes off what the recorded capture set: the default mark of its queue, and each
  // option it set that still has the value it gave, back to the value it replaced.
  void undo(const CaptureRecord& record);
  // Makes `queue` the default with `options`, taking the default mark off every other
  // line; the values those options had on the queue's line before (for undo).
  std::vector<Option> apply(const std::string& queue, const std::vector<Option>& options);

 private:
  struct Line {
    std::string text;  // as read, written back while unchanged
    bool dest = false, is_default = false, changed = false;
    std::string name;  // QUEUE or QUEUE/INSTANCE
    std::vector<Option> options;
  };
  Line* find(const std::string& name);
  static std::string written(const Line& line);
  std::vector<Line> lines_;
};

}  // namespace quilan::netutils
