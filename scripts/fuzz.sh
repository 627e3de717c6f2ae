#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs the 277
# reader/recogniser target for a bounded time (seconds, default 60) on a copy
# of the seed corpus, in a temporary folder. Exits non-zero on a finding; the
# crashing input is kept in build-fuzz/findings/.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
target=stsrept_reader_fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCLAIMS_BUILD_FUZZ=ON -DCLAIMS_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$target" -j"$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus" "$work/corpus"
mkdir -p "$work/artifacts"

status=0
(cd "$work" && TMPDIR="$work" "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -dict="$root/fuzz/stsrept.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus") \
  || status=$?

if [ "$status" -ne 0 ]; then
  mkdir -p "$build/findings"
  cp -r "$work/artifacts/." "$build/findings/" 2>/dev/null || true
  echo "fuzz: finding (exit $status); inputs kept in $build/findings" >&2
  exit "$status"
fi
echo "fuzz: $target ran ${seconds}s without a finding"
