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
# The site's drive map comes commented out: reading it sets nothing.
sh -n /etc/profile.d/quilan3.sh
if env -i sh -c '. /etc/profile.d/quilan3.sh && env' | grep -q '^QUILAN_'; then
  echo "check-package: /etc/profile.d/quilan3.sh sets a variable as it comes" >&2
  exit 1
fi
# The sync units are templates on a folder: verified as the instance of /srv/printers,
# and any complaint of systemd-analyze fails the check.
units=$(mktemp -d)
trap 'rm -rf "$units"; dpkg -P quilan3 >/dev/null 2>&1 || true' EXIT
for unit in service timer; do
  template=$(dpkg -L quilan3 | grep "/quilan3-dir-sync@\.$unit\$")
  cp "$template" "$units/quilan3-dir-sync@srv-printers.$unit"
done
complaints=$(systemd-analyze verify "$units"/* 2>&1) || true
if [ -n "$complaints" ]; then
  echo "check-package: systemd-analyze verify: $complaints" >&2
  exit 1
fi
# A root cupsd runs a backend as root only when root alone may run it, as the capture
# queue's backend must be run to turn into each job's owner.
backend=/usr/lib/cups/backend/quilan3-file
if [ "$(stat -c '%F %U %a' "$backend" 2>/dev/null)" != "regular file root 700" ]; then
  echo "check-package: $backend is not a file of root's alone at mode 0700:" \
    "$(stat -c '%F %U %a' "$backend" 2>&1)" >&2
  exit 1
fi
# Its files, and its own folders (those shared with other packages stay; on a merged /usr
# /lib is a link to a shared folder).
files=$(dpkg -L quilan3 | while IFS= read -r f; do
  if [ -f "$f" ] || { [ -L "$f" ] && [ ! -d "$f" ]; }; then echo "$f"; else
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
