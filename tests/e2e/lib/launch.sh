#!/usr/bin/env bash
# Started by WebKitWebDriver in place of the program: keeps the program's streams, process id and
# exit code in the run folder so a test can read them during and after the session.
# VORN_E2E_UMASK, when set, is the umask the user starts the program with.
set -u
run_dir="${VORN_E2E_RUN_DIR:?}"
if [ -n "${VORN_E2E_UMASK:-}" ]; then umask "$VORN_E2E_UMASK"; fi
# The subshell becomes the program, so the id it writes is the program's.
(
  echo "$BASHPID" >"$run_dir/pid"
  exec "${VORN_E2E_BINARY:?}" "$@"
) >>"$run_dir/stdout.log" 2>>"$run_dir/stderr.log"
echo $? >"$run_dir/exit-code"
