#!/usr/bin/env bash
# Builds the fuzz targets of the translator, the registry file reader and the registry export-file
# reader with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for 40
# seconds from its seed corpus, two minutes in all.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${LUMENO_FUZZ_SECONDS:-40}"
build="${LUMENO_FUZZ_BUILD:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMENO_FUZZ=ON -DLUMENO_BUILD_TESTS=OFF -DLUMENO_BUILD_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
cmake --build "$build" --target translator_fuzz hive_fuzz regfile_fuzz
run() {
  local target="$1" corpus="$2"
  local work="$build/corpus-$(basename "$target")"
  mkdir -p "$work"
  # A fixed seed: the same run of mutations on every machine, so a red run can be replayed here.
  "$target" -seed=1 -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$work" "$corpus"
}
run "$build/platform/db/translator_fuzz" platform/db/fuzz/corpus
run "$build/platform/winreg/hive_fuzz" platform/winreg/fuzz/corpus
run "$build/platform/winreg/regfile_fuzz" platform/winreg/fuzz/corpus-reg
