#!/bin/sh
# Usage: uninstall.sh MANIFEST [DESTDIR]
# Removes the files that cmake --install listed in MANIFEST (under DESTDIR), then the
# folders of quilan3's own that are left empty; shared folders such as bin/ stay.
set -eu
manifest=$1
destdir=${2:-}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found: nothing was installed from that build" >&2
  exit 1
fi
# cmake ends the manifest without a line feed: the "|| [ -n ]" reads its last line too.
while IFS= read -r file || [ -n "$file" ]; do
  rm -f -- "$destdir$file"
  echo "Removed: $destdir$file"
done <"$manifest"
# Every folder named quilan3 in a file's path, and the folders inside it, longest first,
# so that a folder goes before the folder that holds it.
while IFS= read -r file || [ -n "$file" ]; do
  dir=$(dirname -- "$file")
  while case $dir in */quilan3 | */quilan3/*) true ;; *) false ;; esac do
    echo "$dir"
    dir=$(dirname -- "$dir")
  done
done <"$manifest" | sort -ru | while IFS= read -r dir; do
  [ ! -d "$destdir$dir" ] || rmdir --ignore-fail-on-non-empty -- "$destdir$dir"
done
