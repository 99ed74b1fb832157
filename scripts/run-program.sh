#!/usr/bin/env bash
# Starts a command for make run, make toolkit and make steps, and ends with its exit
# status, but for the ends the user chose: a break (130) or a signal sent to
# end it (129 for SIGHUP, 143 for SIGTERM, 128 + n for any other that only
# ends a process) is how one stops the program, not a failure of the make,
# so make says nothing of it. A fault (an abort, SIGSEGV and the like) and
# every other failure are passed on, for make to report.
# Usage: scripts/run-program.sh COMMAND [ARGUMENT]...
"$@"
status=$?
if ((status > 128 && status < 128 + 65)); then
  case $((status - 128)) in
    4 | 5 | 6 | 7 | 8 | 11 | 31) ;;  # SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS
    *) exit 0 ;;
  esac
fi
exit "$status"
