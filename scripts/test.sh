#!/usr/bin/env bash
# Installs the dependencies, builds and runs every test: on the embedded engine, then the suites
# that pass there on PostgreSQL (one throwaway cluster for the run, the ctest fixture lumeno_pg).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Every breach of the money writers' check (db/testing/WriteCheck.h), on either engine and in any
# repeat: a breach fails the run even when its case passed when run again.
export LUMENO_WRITE_CHECK_LOG="$PWD/build/write-check.log"
rm -f "$LUMENO_WRITE_CHECK_LOG"

# One pass (extra arguments choose its programs): every case runs once, and a first failure fails
# the run. Only the desktop tests under a real X server (ctest label window_manager) wait on that
# window manager's timing: one of them that fails runs once more, its first failure kept in the output.
# CI keeps only the end of the output: a failing pass ends by repeating what its failed cases said.
pass() {
  local failed=0 log
  log="$(mktemp)"
  ctest --test-dir build --output-on-failure -j"$(nproc)" -LE '^window_manager$' "$@" 2>&1 | tee "$log" ||
    failed=1
  ctest --test-dir build --output-on-failure -j"$(nproc)" --repeat until-pass:2 -L '^window_manager$' "$@" 2>&1 |
    tee -a "$log" || failed=1
  if [ "$failed" = 1 ]; then
    echo "What the failed cases said:"
    awk '/^\[ RUN /{n=0} {b[n++]=$0} /^\[  FAILED  \] .*\(/{for(i=0;i<n;i++) print b[i]; n=0}' "$log" | tail -n 300
  fi
  rm -f "$log"
  return "$failed"
}

pass
# The test programs of scripts/pg-suites.txt run on PostgreSQL too.
PG_SUITES="^($(grep -v '^#' scripts/pg-suites.txt | grep . | paste -sd'|'))\$"
LUMENO_TEST_ENGINE=postgres pass -L "$PG_SUITES"
if [ -s "$LUMENO_WRITE_CHECK_LOG" ]; then
  echo "Money written without its lock:"
  sort -u "$LUMENO_WRITE_CHECK_LOG"
  exit 1
fi
