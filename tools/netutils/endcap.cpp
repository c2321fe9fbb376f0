// Stand-in for the network's end-capture utility: printing goes to the local printer again.
#include <cstdio>

#include "capture_state.h"

int main(int argc, char**) {
  using namespace netutils;
  if (argc > 1) return fail("endcap", "usage: endcap");
  const auto file = state_file();
  if (!file) return fail("endcap", "no state directory: set XDG_STATE_HOME or HOME");
  const bool was_capturing = load_capture(*file).kind != Capture::Kind::none;
  if (was_capturing && !save_capture(*file, {}))
    return fail("endcap", "cannot write " + file->string());
  std::puts(was_capturing ? "Capturing ended: printing goes to the local printer."
                          : describe({}).c_str());
  return 0;
}
