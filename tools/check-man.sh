#!/bin/sh
# Usage: check-man.sh PAGE...
# Each manual page must format without a warning from man and groff, its NAME line must
# give lexgrog a whatis entry, and its .TH line must name the version that CMakeLists.txt
# gives the project, so that the pages never tell another than the programs.
set -eu
cmakelists="$(dirname "$0")/../CMakeLists.txt"
version=$(sed -n 's/^project(quilan3 VERSION \([0-9.]*\).*/\1/p' "$cmakelists")
status=0
for page in "$@"; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    status=1
  fi
  lexgrog "$page" >/dev/null || status=1
  source=$(sed -n '/^\.TH /{s/^\.TH [^ ]* [^ ]* [^ ]* "\([^"]*\)".*/\1/p;q}' "$page")
  if [ "$source" != "quilan3 $version" ]; then
    echo "check-man: $page: .TH gives \"$source\" as its source, not \"quilan3 $version\"" >&2
    status=1
  fi
done
exit $status
