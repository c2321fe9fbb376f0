/*
 * A child process takes the lock because POSIX record locks belong to a process and never conflict
 * within it. The child reports L or F over one pipe, then blocks on the other until the destructor
 * closes its write end.
 */
#include "tests/support/write_lock_holder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace quilan::test {

WriteLockHolder::WriteLockHolder(const std::filesystem::path& file) {
  const std::string path = file.string();
  int ready[2], release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    alarm(30);  // never outlives a test that forgot it
    close(ready[0]);
    // If the child kept its own copy of this write end, its read below would never see end of
    // file.
    close(release[1]);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const int fd = open(path.c_str(), O_RDWR);
    const char answer = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'L' : 'F';
    char byte;
    if (write(ready[1], &answer, 1) == 1 && read(release[0], &byte, 1) >= 0) _exit(0);
    _exit(1);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  pollfd waiting{ready[0], POLLIN, 0};
  char answer = 0;
  if (poll(&waiting, 1, 10000) == 1 && read(ready[0], &answer, 1) == 1) locked_ = answer == 'L';
  close(ready[0]);
}

WriteLockHolder::~WriteLockHolder() {
  close(release_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

}  // namespace quilan::test
