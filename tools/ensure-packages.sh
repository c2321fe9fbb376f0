#!/bin/sh
# Usage: ensure-packages.sh [--check] SET...
# Makes sure the Debian packages of the named sets are installed: as root it installs the
# missing ones, otherwise (or with --check, which never installs) it names the one
# apt-get command that does and fails. Each make target asks only for the sets it needs.
set -e

# Compiling and linking the menu, the directory tool and the utilities.
set_build="g++ cmake make pkg-config libncurses-dev libcups2-dev"
# The private print server that make run and the print tests start (nss_wrapper gives it,
# its backends and its clients accounts of its own, leaving the machine's alone).
set_print="cups-daemon cups-client cups-ipp-utils dbus-daemon libnss-wrapper"
# The unit and end-to-end tests: GoogleTest, the terminal emulator and the tables of
# another dBASE writer, tmux, the console's code page map the table is checked against, and
# strace, which shows what the capture queue's backend opens before it drops root.
set_test="libgtest-dev python3 python3-pyte python3-dbf python3-dbfread tmux console-data strace"
# The fuzzers, built with clang's libFuzzer and sanitizers.
set_fuzz="clang libclang-rt-dev"
# The benchmarks, the menus they are measured beside and the instruction counter.
set_bench="dialog whiptail strace valgrind"
set_format="clang-format"
# The Debian package of the install, and the checks of it, of its manual pages and of its
# systemd units (systemd-analyze only: nothing here needs systemd running).
set_deb="debhelper devscripts lintian dpkg-dev fakeroot man-db systemd"

install=yes
if [ "$1" = --check ]; then
  install=no
  shift
fi
[ $# -gt 0 ] || set -- build

needed=""
for set in "$@"; do
  eval "packages=\${set_$set-unknown}"
  if [ "$packages" = unknown ]; then
    echo "ensure-packages: no set named '$set'" >&2
    exit 2
  fi
  needed="$needed $packages"
done

missing=""
for pkg in $needed; do
  case " $missing " in *" $pkg "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
if [ "$install" = yes ] && [ "$(id -u)" = 0 ]; then
  echo "Installing ($*):$missing"
  apt-get update -qq
  # The lock wait: a machine just booted may be installing its updates meanwhile.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends $missing
else
  echo "Missing Debian packages ($*). Install them with:" >&2
  echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
  exit 1
fi
