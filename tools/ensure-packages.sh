#!/bin/sh
# Installs the Debian packages that building and testing need, when they are missing and
# we run as root; otherwise names the one command that installs them. With the set
# "bench" among the arguments, also what make bench needs: the two peer menus and strace.
set -e
needed="g++ cmake make pkg-config libgtest-dev libncurses-dev python3 console-data \
python3-pyte python3-dbf python3-dbfread tmux clang-format clang libclang-rt-dev libbenchmark-dev"
# print: the utilities build on libcups; make run and the tests run a private print server.
print="libcups2-dev cups-daemon cups-client cups-ipp-utils dbus-daemon"
needed="$needed $print"
for set in "$@"; do
  case "$set" in bench) needed="$needed dialog whiptail strace" ;; esac
done
missing=""
for pkg in $needed; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing:$missing"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
