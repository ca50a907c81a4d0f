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
# The desktop tests under a real X server and window manager wait on that window manager's timing: a
# case that fails once runs once more, and its first failure stays in the output.
ctest --test-dir build --output-on-failure -j"$(nproc)" --repeat until-pass:2

# The test programs of scripts/pg-suites.txt run on PostgreSQL too.
PG_SUITES="^($(grep -v '^#' scripts/pg-suites.txt | grep . | paste -sd'|'))\$"
# The programs share one cluster, and its logins are the whole cluster's: a case that fails once
# there runs once more, and its first failure stays in the output.
LUMENO_TEST_ENGINE=postgres ctest --test-dir build --output-on-failure -j"$(nproc)" --repeat until-pass:2 -L "$PG_SUITES"
if [ -s "$LUMENO_WRITE_CHECK_LOG" ]; then
  echo "Money written without its lock:"
  sort -u "$LUMENO_WRITE_CHECK_LOG"
  exit 1
fi
