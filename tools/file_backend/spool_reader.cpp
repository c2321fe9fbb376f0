#include "tools/file_backend/spool_reader.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The account a root cupsd runs its helpers as (its User and Group), which may read its
// spool files and nothing of the users'.
constexpr const char* SERVER_ACCOUNT = "lp";
constexpr size_t CHUNK = 65536;

// How the child ends: the whole document copied, or why not.
enum ReaderStatus { COPIED = 0, FAILED = 1, NOT_SPOOLED = 2 };

// Whether the process is `uid`/`gid` with no other group, and cannot become root again.
bool dropped_to(uid_t uid, gid_t gid) {
  if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return false;
  return setuid(0) != 0 && seteuid(0) != 0 && setgid(0) != 0 && getuid() == uid &&
         geteuid() == uid && getgid() == gid && getegid() == gid && getgroups(0, nullptr) == 0;
}

// The child: the server's account, then the spool file copied into `out`.
int copy_as_server(uid_t uid, gid_t gid, const std::string& document, int out) {
  if (!dropped_to(uid, gid)) return FAILED;
  int in = open_spooled(document);
  if (in < 0) return NOT_SPOOLED;
  for (;;) {
    ssize_t n = sendfile(out, in, nullptr, CHUNK);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FAILED;
    if (n == 0) return close(out) == 0 ? COPIED : FAILED;
  }
}

}  // namespace

bool in_spool(const std::string& document) {
  const char* spool = std::getenv("CUPS_REQUESTROOT");
  const std::string folder = spool && *spool ? std::string(spool) + "/" : "";
  return folder.size() >= 2 && document.size() > folder.size() &&
         document.compare(0, folder.size(), folder) == 0 &&
         document.find('/', folder.size()) == std::string::npos;
}

int open_spooled(const std::string& document) {
  int fd = open(document.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

SpoolReader::SpoolReader(const std::string& document) {
  const passwd* server = getpwnam(SERVER_ACCOUNT);
  if (server == nullptr || server->pw_uid == 0 || server->pw_gid == 0) {
    error_ = std::string("cupsd's account ") + SERVER_ACCOUNT + " is not known here";
    return;
  }
  const uid_t uid = server->pw_uid;
  const gid_t gid = server->pw_gid;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe for the document";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    _exit(copy_as_server(uid, gid, document, fds[1]));
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    error_ = "cannot start the reader of the document";
    return;
  }
  fd_ = fds[0];
}

SpoolReader::~SpoolReader() {
  finish();
}

std::string SpoolReader::finish() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (pid_ <= 0) return error_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) continue;
  pid_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == COPIED) return "";
  if (WIFEXITED(status) && WEXITSTATUS(status) == NOT_SPOOLED)
    error_ = "the document is not a readable job in cupsd's spool";
  else
    error_ = "the document could not be read whole from cupsd's spool";
  return error_;
}
