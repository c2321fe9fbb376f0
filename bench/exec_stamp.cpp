// Stands in for a utility the menu starts: writes the monotonic time at which it began,
// in nanoseconds, as one line appended to the file named by BENCH_STAMP, and ends.
// Linked statically so that its own loading adds next to nothing to the time measured.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* path = std::getenv("BENCH_STAMP");
  if (path == nullptr) return 0;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%lld\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return 1;
  const bool written = write(fd, line, static_cast<std::size_t>(length)) == length;
  close(fd);
  return written ? 0 : 1;
}
