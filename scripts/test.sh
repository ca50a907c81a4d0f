#!/usr/bin/env bash
# Installs the dependencies, builds and runs every test: on the embedded engine, then the suites
# that pass there on PostgreSQL (one throwaway cluster for the run, the ctest fixture lumeno_pg).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Test programs (ctest labels) run on PostgreSQL too; db/testing/deviations.txt holds what differs.
PG_SUITES='^(pgsession_test|TwoDesktops_test|db_test|dbschema_test)$'
LUMENO_TEST_ENGINE=postgres ctest --test-dir build --output-on-failure -j"$(nproc)" -L "$PG_SUITES"
