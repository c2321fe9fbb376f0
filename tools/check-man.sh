#!/bin/sh
# Usage: check-man.sh PAGE...
# Each manual page must format without a warning from man and groff, and its NAME line
# must give lexgrog a whatis entry.
set -eu
status=0
for page in "$@"; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    status=1
  fi
  lexgrog "$page" >/dev/null || status=1
done
exit $status
