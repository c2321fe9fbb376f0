#!/bin/sh
# Usage: build-deb.sh FOLDER
# Builds the Debian package from a copy of the committed and new (not ignored) files in
# FOLDER/quilan3, so that the source tree takes no debhelper files and the package,
# .buildinfo and .changes land in FOLDER instead of beside the source tree; then
# lintian checks the package and fails on an error.
set -eu
out=$1
# The package's version is the project's: the changelog must not tell another.
project=$(sed -n 's/^project(quilan3 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=$(dpkg-parsechangelog -S Version)
if [ "$project" != "$package" ]; then
  echo "build-deb: debian/changelog says $package, CMakeLists.txt $project" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out/quilan3"
git ls-files -z --cached --others --exclude-standard | xargs -0 sh -c '
  for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' copy |
  xargs -0 cp --parents -t "$out/quilan3"
(cd "$out/quilan3" && dpkg-buildpackage --build=binary --no-sign)
lintian --fail-on error --info "$out"/quilan3_*.changes
