#!/bin/sh
# Usage: uninstall.sh BUILD [DESTDIR]
# Removes the files that the last install from BUILD put in place (cmake's
# install_manifest.txt, under DESTDIR), then, deepest first, the folders that install.sh
# recorded as created by an install (install_folders.txt) where they are left empty, and
# keeps in that record only the folders still there.
# Only what it removed is named.
set -eu
build=$1
destdir=${2:-}
manifest="$build/install_manifest.txt"
folders="$build/install_folders.txt"
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found: nothing was installed from that build" >&2
  exit 1
fi
removed=0
# cmake ends the manifest without a line feed: the "|| [ -n ]" reads its last line too.
while IFS= read -r file || [ -n "$file" ]; do
  if [ -e "$destdir$file" ] || [ -L "$destdir$file" ]; then
    rm -f -- "$destdir$file"
    printf 'Removed: %s\n' "$destdir$file"
    removed=$((removed + 1))
  fi
done <"$manifest"
# In reverse order a folder comes before the folder that holds it.
if [ -f "$folders" ]; then
  while IFS= read -r dir; do
    if [ -n "$dir" ] && [ -d "$dir" ] && [ ! -L "$dir" ] && [ -z "$(ls -A -- "$dir")" ]; then
      rmdir -- "$dir"
      printf 'Removed: %s/\n' "$dir"
      removed=$((removed + 1))
    fi
  done <<EOF
$(sort -r "$folders")
EOF
  # What is still there stays the install's; a folder made again after this is the user's.
  while IFS= read -r dir; do
    [ ! -d "$dir" ] || printf '%s\n' "$dir"
  done <"$folders" >"$folders.kept"
  mv -- "$folders.kept" "$folders"
fi
if [ "$removed" -eq 0 ]; then
  echo "uninstall: nothing of the last install from $build is left to remove"
fi
