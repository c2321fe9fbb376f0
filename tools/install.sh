#!/bin/sh
# Usage: install.sh BUILD PREFIX [DESTDIR]
# Installs the build in BUILD under DESTDIR/PREFIX, stripped. First it writes
# BUILD/install_folders.txt beside cmake's install_manifest.txt: the folders this install
# is about to create (with DESTDIR), so that uninstall.sh takes away those left empty and
# never a folder that was there before, such as a user's own ~/.local/bin.
set -eu
build=$1
prefix=$2
destdir=${3:-}
case $prefix in
  /*) ;;
  *)
    echo "install: PREFIX must be an absolute path, not '$prefix'" >&2
    exit 2
    ;;
esac
folders="$build/install_folders.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A rehearsal into an empty folder shows every folder the install writes into.
DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$work/stage" && find . -mindepth 1 -type d) | sed 's/^\.//' |
  while IFS= read -r dir; do
    [ -d "$destdir$dir" ] || printf '%s\n' "$destdir$dir"
  done >"$work/folders"
# The folders an earlier install made stay ours while they are there: installing twice
# does not make them the user's.
if [ -f "$folders" ]; then
  while IFS= read -r dir; do
    [ ! -d "$dir" ] || printf '%s\n' "$dir"
  done <"$folders" >>"$work/folders"
fi
sort -u "$work/folders" >"$folders"
DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" --strip
