#!/bin/sh
# A child for the command runner's tests: ends the way its words say.
#   exit N           exits with status N
#   signal NAME      is ended by signal NAME
case "$1" in
  exit) exit "$2" ;;
  signal) kill -s "$2" $$ ;;
esac
