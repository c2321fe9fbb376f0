#!/bin/sh
# Stands in for the network utilities in the tests: appends one record to the file named
# by QUILAN_TEST_LOG, the name it was run under and then each word it was given, every
# one followed by a NUL byte, and the record ended by a line feed.
{
  printf '%s\0' "$(basename "$0")"
  for word in "$@"; do printf '%s\0' "$word"; done
  printf '\n'
} >>"$QUILAN_TEST_LOG"
