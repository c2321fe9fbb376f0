// A file the tool takes in, opened once and read through that one opening: a FIFO or a
// pipe (a process substitution, say) has its bytes for one reader only, so a second
// opening would find a writer gone or its rows spent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quilan::dirtool {

// The largest CSV file read: far more than the lines kMaxCsvLines allows.
inline constexpr std::int64_t kMaxCsvBytes = 256 << 20;

class InputFile {
 public:
  explicit InputFile(std::string path);  // opens it; a FIFO waits here for its writer
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Why it could not be opened, "PATH: cannot be read: REASON".
  const std::string& error() const { return error_; }
  // The whole of the file, a byte-order mark taken off, and the file closed: at most
  // kMaxCsvBytes, else an error and nothing. Once only.
  std::optional<std::string> read(std::vector<std::string>& errors);

 private:
  std::string path_, error_;
  int fd_ = -1;
};

// InputFile(path).read(errors), for a file read as soon as it is opened.
std::optional<std::string> read_file(const std::string& path, std::vector<std::string>& errors);

}  // namespace quilan::dirtool
