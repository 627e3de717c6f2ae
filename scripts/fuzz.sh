#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a
# bounded time: the whole professional and institutional conversions
# (clmprof_fuzz, clminst_fuzz), stsrept with every writer (stsrept_fuzz) and
# the opening and searching of a code table (code_table_fuzz).
# ackrept with every writer and the tie-back to a sent 837 (ackrept_fuzz).
#
#   bash scripts/fuzz.sh [SECONDS]     # per target; default 120 (what CI runs)
#   bash scripts/fuzz.sh 1800          # a longer campaign
#
# Each target starts from seeds built from the current examples and the
# end-to-end test inputs (fuzz/seeds.sh) plus what earlier runs found
# interesting, kept in build-fuzz/corpus/<target>, so campaigns add up.
# Exits non-zero on a finding; the crashing input is kept in
# build-fuzz/findings/<target>/.
set -euo pipefail
seconds="${1:-120}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
jobs="${BUILD_JOBS:-2}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCLAIMS_BUILD_FUZZ=ON -DCLAIMS_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target stsrept_fuzz clmprof_fuzz clminst_fuzz code_table_fuzz ackrept_fuzz -j"$jobs"

# emcgen builds the clmprof seeds, make_code_tables the code table seeds;
# they come from the ordinary build.
if [ ! -x "$root/build/tools/emcgen" ] || [ ! -x "$root/build/tools/make_code_tables" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" --target emcgen make_code_tables -j"$jobs"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$root/fuzz/seeds.sh" "$work/seeds" "$root/build/tools/emcgen" "$root/build/tools/make_code_tables"

# run_target NAME SEEDS MAX_LEN [extra libFuzzer options]
run_target() {
  local target="$1" seeds="$2" max_len="$3"
  shift 3
  local corpus="$build/corpus/$target"
  # A seed over the limit would be seen cut short (without its last claims
  # and trailers): raise the limit instead.
  local seed size
  for seed in "$seeds"/*; do
    size="$(stat -c %s "$seed")"
    if [ "$size" -gt "$max_len" ]; then
      echo "fuzz: seed $(basename "$seed") of $target is $size bytes, over the limit of $max_len" >&2
      exit 1
    fi
  done
  mkdir -p "$corpus" "$work/$target/artifacts"
  cp "$seeds"/* "$corpus/"
  local status=0
  (cd "$work/$target" && TMPDIR="$work/$target" nice "$build/fuzz/$target" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$target/artifacts/" \
    -print_final_stats=1 "$@" "$corpus") || status=$?
  if [ "$status" -ne 0 ]; then
    mkdir -p "$build/findings/$target"
    cp -r "$work/$target/artifacts/." "$build/findings/$target/" 2>/dev/null || true
    echo "fuzz: $target finding (exit $status); inputs kept in $build/findings/$target" >&2
    exit "$status"
  fi
  echo "fuzz: $target ran ${seconds}s without a finding"
}

# Longest input: 32 KB hold every seed whole (the bundled example with its
# two batches is 28 KB), so the fuzzer starts from files that end on their
# trailers; raise it for a campaign after larger structures
# (CLMPROF_MAX_LEN=65536).
run_target clmprof_fuzz "$work/seeds/clmprof" "${CLMPROF_MAX_LEN:-32768}" -dict="$root/fuzz/clmprof.dict"
# Institutional records are longer (up to 995 characters): 32 KB hold a
# claim with its payers and service records (CLMINST_MAX_LEN to change it).
run_target clminst_fuzz "$work/seeds/clminst" "${CLMINST_MAX_LEN:-32768}" -dict="$root/fuzz/clminst.dict"
run_target stsrept_fuzz "$work/seeds/stsrept" 4096 -dict="$root/fuzz/stsrept.dict"
# The example tables are up to 10 KB: 16 KB hold each with room to grow.
run_target code_table_fuzz "$work/seeds/code_table" 16384
run_target ackrept_fuzz "$work/seeds/ackrept" 4096 -dict="$root/fuzz/ackrept.dict"
