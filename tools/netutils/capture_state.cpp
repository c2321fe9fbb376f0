#include "capture_state.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace netutils {
namespace {

constexpr const char* kKinds[] = {"none", "queue", "file"};

}  // namespace

std::optional<std::filesystem::path> state_file() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path dir;
  if (state && *state == '/')
    dir = state;
  else if (home && *home)
    dir = std::filesystem::path(home) / ".local" / "state";
  else
    return std::nullopt;
  return dir / "quilan3" / "capture";
}

Capture load_capture(const std::filesystem::path& file) {
  Capture capture;
  std::ifstream in(file);
  std::string kind;
  if (!std::getline(in, kind) || !std::getline(in, capture.target) ||
      !std::getline(in, capture.options))
    return {};
  for (int k = 0; k < 3; ++k)
    if (kind == kKinds[k]) capture.kind = static_cast<Capture::Kind>(k);
  return capture;
}

bool save_capture(const std::filesystem::path& file, const Capture& capture) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path part = file.string() + ".part." + std::to_string(getpid());
  {
    std::ofstream out(part, std::ios::trunc);
    out << kKinds[static_cast<int>(capture.kind)] << '\n'
        << printable(capture.target) << '\n'
        << capture.options << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(part, file, error);
  return !error;
}

std::string describe(const Capture& capture) {
  switch (capture.kind) {
    case Capture::Kind::queue:
      return "Capturing to " + printable(capture.target) + ": " + capture.options + ".";
    case Capture::Kind::file:
      return "Capturing to file " + printable(capture.target) + ".";
    case Capture::Kind::none:
      break;
  }
  return "Not capturing: printing goes to the local printer.";
}

std::string printable(std::string_view text) {
  std::string out;
  for (char ch : text) out += (ch >= 0x20 && ch < 0x7F) ? ch : '?';
  return out;
}

int fail(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return 1;
}

}  // namespace netutils
