#!/bin/sh
# A child for the command runner's tests: ends the way its words say.
#   exit N           exits with status N
#   signal NAME      is ended by signal NAME
#   interrupt-parent sends SIGINT and SIGQUIT to the program that ran it, then exits 0
case "$1" in
  exit) exit "$2" ;;
  signal) kill -s "$2" $$ ;;
  interrupt-parent) kill -s INT $PPID && kill -s QUIT $PPID ;;
esac
