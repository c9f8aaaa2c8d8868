#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each one
# on its corpus for a while.
#   tests/fuzz/run_fuzzers.sh [SECONDS [TARGET...]]
# SECONDS per target (default 10); TARGET any of barcode_fuzz ini_fuzz
# language_fuzz print_items_fuzz print_job_fuzz query_check_fuzz (default all). Inputs the fuzzer finds go
# to build/fuzz/corpus/TARGET; an input that fails is written to
# build/fuzz/findings/ and the script stops with an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-10}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(barcode_fuzz ini_fuzz language_fuzz print_items_fuzz print_job_fuzz query_check_fuzz)
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTELVANE_TESTS=OFF -DSTELVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
# Files the targets write go to a RAM disk where there is one.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
STELVANE_FUZZ_SCRATCH=$(mktemp -d "$scratch_base/stelvane-fuzz-XXXXXX")
export STELVANE_FUZZ_SCRATCH
trap 'rm -rf "$STELVANE_FUZZ_SCRATCH"' EXIT
for target in "${targets[@]}"; do
  # Qt keeps its own allocations to the end: leaks are checked where no Qt runs.
  leaks=1
  case $target in language_fuzz | print_items_fuzz | print_job_fuzz) leaks=0 ;; esac
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/findings/$target.log"
  echo "== $target: ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=$leaks "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -detect_leaks=$leaks -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
      "$work" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$target failed: the input is in build/fuzz/findings/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || true
done
