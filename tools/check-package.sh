#!/bin/sh
# Usage: check-package.sh PACKAGE.deb   (as root)
# Installs the package, runs what it installed, and removes and purges it again: every
# file it brought must be gone afterwards.
set -eu
deb=$1
# Through apt-get, which waits for the package system's lock (held by a first boot's
# unattended upgrades, say) where dpkg would fail at once.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@"
}
apt_get install --reinstall --no-install-recommends "$(realpath "$deb")"
# A failed check leaves no package behind either.
trap 'apt_get purge quilan3 >/dev/null 2>&1 || true' EXIT
quilan3 --version
quilan3 --help >/dev/null
quilan3-dir --help >/dev/null
for page in quilan3 quilan3-dir quilan3-utilities; do man -w "$page" >/dev/null; done
for utility in capture capture.exe endcap pconsole; do
  test -x "/usr/libexec/quilan3/$utility"
done
# Its files, and its own folders (those shared with other packages stay).
files=$(dpkg -L quilan3 | while IFS= read -r f; do
  if [ -f "$f" ] || [ -L "$f" ]; then echo "$f"; else
    case $f in */quilan3 | */quilan3/*) echo "$f" ;; esac
  fi
done)
apt_get purge quilan3
left=""
for f in $files; do
  [ -e "$f" ] && left="$left $f"
done
if [ -n "$left" ]; then
  echo "check-package: left behind after removal:$left" >&2
  exit 1
fi
echo "check-package: $deb installs, runs and removes cleanly"
