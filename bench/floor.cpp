// The floor the menu's figures are read against: a program that does only the job and
// nothing else. It writes the bytes of the menu's first frame, and then, for each key:
// `b` starts the capture utility as the menu would (vfork and exec, the terminal in its
// normal modes) and ends with its status; Esc or Enter ends; any other key writes the
// bytes of the menu's PgDn redraw.
//     floor FIRST_FRAME_FILE PGDN_FILE UTILITY_PATH [ARGUMENT...]
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

// Only the C library: the C++ one would add its loading to every figure.
namespace {

struct Bytes {
  char data[65536];
  std::size_t size;
};
Bytes first, page;

void read_file(const char* path, Bytes& bytes) {
  bytes.size = 0;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return;
  for (ssize_t n; (n = read(fd, bytes.data + bytes.size, sizeof bytes.data - bytes.size)) > 0;)
    bytes.size += static_cast<std::size_t>(n);
  close(fd);
}

void send(const Bytes& bytes) {
  for (std::size_t done = 0; done < bytes.size;) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data + done, bytes.size - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: floor FIRST_FRAME_FILE PGDN_FILE UTILITY_PATH [ARGUMENT...]\n");
    return 2;
  }
  read_file(argv[1], first);
  read_file(argv[2], page);
  termios normal{}, raw{};
  tcgetattr(STDIN_FILENO, &normal);
  raw = normal;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  send(first);
  for (;;) {
    char key[16];
    const ssize_t n = read(STDIN_FILENO, key, sizeof key);
    if (n <= 0 || (n == 1 && (key[0] == '\x1b' || key[0] == '\r'))) break;
    if (n == 1 && key[0] == 'b') {
      tcsetattr(STDIN_FILENO, TCSANOW, &normal);
      const pid_t child = vfork();
      if (child == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
      }
      int status = 0;
      waitpid(child, &status, 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    send(page);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &normal);
  return 0;
}
