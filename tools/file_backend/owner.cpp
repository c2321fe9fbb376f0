#include "tools/file_backend/owner.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

// The name cupsd gives a root that claims to be root from another machine.
constexpr const char* REMOTE_ROOT = "remroot";

// Takes the user's primary group and supplementary groups in place of cupsd's; false when
// it cannot.
bool take_groups(const passwd& pw) {
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  while (getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count) + 64);
    count = static_cast<int>(groups.size());
  }
  groups.resize(static_cast<size_t>(count));
  return setgroups(groups.size(), groups.data()) == 0 && setgid(pw.pw_gid) == 0 &&
         getgid() == pw.pw_gid && getegid() == pw.pw_gid;
}

// Becomes the user for good, groups included, and checks that root cannot be had back;
// the reason when it cannot, else empty.
std::string drop_to(const passwd& pw) {
  if (!take_groups(pw) || setuid(pw.pw_uid) != 0) return "cannot turn into the job's owner";
  // A process that could get root back has not really dropped it.
  if (setuid(0) == 0 || seteuid(0) == 0 || (pw.pw_gid != 0 && setgid(0) == 0) ||
      getuid() != pw.pw_uid || geteuid() != pw.pw_uid || getgid() != pw.pw_gid ||
      getegid() != pw.pw_gid)
    return "could not drop root for the job's owner";
  return "";
}

}  // namespace

std::string become_owner(const std::string& owner) {
  const passwd* found = owner.empty() || owner == REMOTE_ROOT ? nullptr : getpwnam(owner.c_str());
  if (found == nullptr) return "the job's owner is not known on this server";
  const passwd pw = *found;
  if (geteuid() != 0) {
    // A server run by one user writes for that user's jobs only.
    if (pw.pw_uid != geteuid())
      return "this server writes only for the jobs of the user it runs as";
    return "";
  }
  // Root's own job, authenticated on the local socket, is written with root's rights, and
  // with root's groups rather than those cupsd runs its backends with.
  if (pw.pw_uid == 0) return take_groups(pw) ? "" : "cannot take the groups of the job's owner";
  return drop_to(pw);
}
