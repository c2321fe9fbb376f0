// What the terminal presenter costs: bytes sent for the first frame of the main screen,
// for a clock pass with and without a change, and for the screen put back after a
// command; and how fast keys are decoded.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/startup.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/virtual_console.h"

namespace quilan {
namespace {

// The main screen of the sample directory, as LAB7 sees it.
const ConsoleModel& main_screen() {
  static const ConsoleModel screen = [] {
    const std::string examples = std::string(QUILAN_SOURCE_DIR) + "/examples";
    if (chdir(examples.c_str()) != 0) std::perror(examples.c_str());
    VirtualConsole vc;
    vc.set_env("USER", "LAB7");
    vc.type_ahead("{Esc}");
    run_menu(vc);
    return vc.screen();
  }();
  return screen;
}

void count_bytes(benchmark::State& state, std::size_t bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void first_frame(benchmark::State& state, const char* term, ColourMode mode) {
  const TerminalCapabilities caps = load_capabilities(term);
  std::size_t bytes = 0;
  for (auto _ : state) {
    ConsoleModel model = main_screen();
    FrameWriter writer(caps, mode);
    bytes += writer.frame(model).size();
  }
  count_bytes(state, bytes);
}
BENCHMARK_CAPTURE(first_frame, xterm_16_colours, "xterm-256color", ColourMode::sixteen);
BENCHMARK_CAPTURE(first_frame, linux_8_colours, "linux", ColourMode::eight);
BENCHMARK_CAPTURE(first_frame, monochrome, "xterm-mono", ColourMode::mono);

// One pass of the idle wait: the time redrawn in the title bar's colours, the cursor
// hidden; `ticking` makes the seconds change every pass.
void clock_pass(benchmark::State& state, bool ticking) {
  ConsoleModel model = main_screen();
  FrameWriter writer(load_capabilities("xterm-256color"), ColourMode::sixteen);
  model.set_cursor_shape(CursorShape::hidden);
  int second = 0;
  const auto pass = [&] {
    char time[16];
    std::snprintf(time, sizeof time, "9:41:%02dam", ticking ? ++second % 60 : 7);
    model.set_attribute(0x71);
    model.gotoxy(69, 2);
    model.write(time);
    return writer.frame(model).size();
  };
  pass();
  std::size_t bytes = 0;
  for (auto _ : state) bytes += pass();
  count_bytes(state, bytes);
}
BENCHMARK_CAPTURE(clock_pass, time_changed, true);
BENCHMARK_CAPTURE(clock_pass, time_unchanged, false);

// '2' and its key: the whole screen put back over the command's output.
void screen_put_back_after_a_command(benchmark::State& state) {
  ConsoleModel model = main_screen();
  FrameWriter writer(load_capabilities("xterm-256color"), ColourMode::sixteen);
  writer.frame(model);
  std::uint8_t saved[2 * kCells];
  model.gettext(1, 1, kColumns, kRows, saved);
  std::size_t bytes = 0;
  for (auto _ : state) {
    writer.command_ran();
    model.puttext(1, 1, kColumns, kRows, saved);
    bytes += writer.frame(model).size();
  }
  count_bytes(state, bytes);
}
BENCHMARK(screen_put_back_after_a_command);

void decode_keys(benchmark::State& state) {
  KeyDecoder decoder(key_bindings(load_capabilities("xterm-256color")), 0x7F,
                     kDefaultEscapeDelayMs);
  std::string typing;
  for (int i = 0; i < 100; ++i) typing += "c3\x1bOP\x1b[6~\x1b[1;5A\xc3\xa9\r\x7f";
  std::uint64_t now = 0;
  for (auto _ : state) {
    decoder.feed(typing, ++now);
    while (decoder.has_code()) benchmark::DoNotOptimize(decoder.take_code());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * typing.size()));
}
BENCHMARK(decode_keys);

}  // namespace
}  // namespace quilan
