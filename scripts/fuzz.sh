#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a
# bounded time (seconds, default 60) on a copy of its seed corpus, in a
# temporary folder: the 277 reader/recogniser and the whole professional
# conversion. Exits non-zero on a finding; the crashing input is kept in
# build-fuzz/findings/.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCLAIMS_BUILD_FUZZ=ON -DCLAIMS_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target stsrept_reader_fuzz clmprof_fuzz -j"$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run_target NAME CORPUS MAX_LEN [extra libFuzzer options]
run_target() {
  local target="$1" corpus="$2" max_len="$3"
  shift 3
  mkdir -p "$work/$target/artifacts"
  cp -r "$corpus" "$work/$target/corpus"
  local status=0
  (cd "$work/$target" && TMPDIR="$work/$target" "$build/fuzz/$target" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -artifact_prefix="$work/$target/artifacts/" -print_final_stats=1 \
    "$@" "$work/$target/corpus") || status=$?
  if [ "$status" -ne 0 ]; then
    mkdir -p "$build/findings/$target"
    cp -r "$work/$target/artifacts/." "$build/findings/$target/" 2>/dev/null || true
    echo "fuzz: $target finding (exit $status); inputs kept in $build/findings/$target" >&2
    exit "$status"
  fi
  echo "fuzz: $target ran ${seconds}s without a finding"
}

run_target stsrept_reader_fuzz "$root/fuzz/corpus" 4096 -dict="$root/fuzz/stsrept.dict"
run_target clmprof_fuzz "$root/fuzz/corpus-clmprof" 32768
