/*
 * Reads a whole file into memory through a single descriptor that the constructor opens and read()
 * uses up. A failed open only leaves its message in the object, and read() then passes it to the
 * caller's error list.
 */
#include "tools/quilan3_dir/input_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string unreadable(const std::string& path, int error) {
  return shown(path) + ": cannot be read: " + std::strerror(error);
}

// Reads to the end. The size is checked as the bytes come, not only from the file's size:
// a pipe or a FIFO has none.
std::optional<std::string> read_bounded(int fd, const std::string& path,
                                        std::vector<std::string>& errors) {
  std::string text;
  char block[1 << 16];
  for (;;) {
    // A signal that interrupts the read is no failure, so the loop asks again; zero bytes is the
    // only good end.
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return text;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      errors.push_back(unreadable(path, errno));
      return std::nullopt;
    }
    text.append(block, static_cast<std::size_t>(got));
    // Tested after the append, so the text can pass the limit by up to one 65536-byte block before
    // it is dropped; exactly kMaxCsvBytes is still accepted.
    if (text.size() > static_cast<std::size_t>(kMaxCsvBytes)) {
      errors.push_back(shown(path) + ": more than " + std::to_string(kMaxCsvBytes) +
                       " bytes; a file of the directory holds at most that: not read");
      return std::nullopt;
    }
  }
}

}  // namespace

InputFile::InputFile(std::string path) : path_(std::move(path)) {
  do fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) error_ = unreadable(path_, errno);
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> InputFile::read(std::vector<std::string>& errors) {
  if (fd_ < 0) {
    errors.push_back(error_);
    return std::nullopt;
  }
  std::optional<std::string> text = read_bounded(fd_, path_, errors);
  close(fd_);
  // Keeps the destructor from closing the same descriptor number twice.
  fd_ = -1;
  // A text shorter than the mark compares unequal, so an empty file passes through unchanged.
  if (text && text->compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
    text->erase(0, kByteOrderMark.size());
  return text;
}

std::optional<std::string> read_file(const std::string& path, std::vector<std::string>& errors) {
  return InputFile(path).read(errors);
}

}  // namespace quilan::dirtool
