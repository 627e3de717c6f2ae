#!/usr/bin/env bash
# Throughput and memory of clmprof on large generated input.
#
#   bench/run.sh [CLAIMS ...]        default: 10000 100000
#
# Builds clmprof and bench_gen_trans (Release) in build-bench/, then for each
# claim count generates a TRANS.DAT in a temporary directory, copies it once
# with cp (the baseline of reading and writing the same bytes, which also
# brings the file into the page cache), converts it with clmprof and prints
# input size, wall time, input MB/s (by wall time and by the converter's CPU
# time, which other load on the machine does not inflate) and peak resident
# memory. The converter
# reads one claim at a time, so its peak memory must stay flat when the file
# grows; the last column compares each run with the first.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh: /usr/bin/time is missing; install the Debian package 'time'" >&2
  echo "  (sudo apt-get install time, or add it to scripts/install-deps.sh)" >&2
  exit 1
fi

counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 100000)

build="$root/build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCLAIMS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target clmprof bench_gen_trans -j"$(nproc)" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/clmprof-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$root/data/emcsp301.dat" "$work/"

now() { date +%s.%N; }
# Seconds between two `now` readings.
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
mb() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1048576 }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.1f", n / 1048576 / s; else print "-" }'; }
peak_kb() { sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$1"; }
# User plus system CPU seconds of a /usr/bin/time -v report.
cpu_s() {
  awk -F': ' '/User time \(seconds\)|System time \(seconds\)/ { s += $2 } END { printf "%.3f", s }' "$1"
}

printf '%-8s %8s %8s | %7s %8s | %7s %9s %7s %9s | %8s %9s %7s\n' \
  claims "in MB" "out MB" "cp s" "cp MB/s" "conv s" "conv MB/s" "cpu s" "cpu MB/s" "peak KB" "cp peakKB" "vs 1st"
first_peak=""
for claims in "${counts[@]}"; do
  rm -f "$work/TRANS.DAT" "$work/ANSI837.DAT" "$work/copy.DAT"
  "$build/bench/bench_gen_trans" --claims "$claims" "$work/TRANS.DAT" 2>/dev/null
  in_bytes=$(stat -c %s "$work/TRANS.DAT")

  t0=$(now)
  /usr/bin/time -v -o "$work/cp.time" cp "$work/TRANS.DAT" "$work/copy.DAT"
  t1=$(now)
  cp_s=$(elapsed "$t0" "$t1")
  rm -f "$work/copy.DAT"

  t0=$(now)
  (cd "$work" && /usr/bin/time -v -o "$work/conv.time" "$build/prof/clmprof") || {
    echo "clmprof failed on $claims claims (exit code $?)" >&2
    exit 1
  }
  t1=$(now)
  conv_s=$(elapsed "$t0" "$t1")
  out_bytes=$(stat -c %s "$work/ANSI837.DAT")

  peak=$(peak_kb "$work/conv.time")
  cp_peak=$(peak_kb "$work/cp.time")
  [ -n "$first_peak" ] || first_peak=$peak
  growth=$(awk -v a="$first_peak" -v b="$peak" 'BEGIN { printf "%.2fx", b / a }')
  cpu=$(cpu_s "$work/conv.time")
  printf '%-8s %8s %8s | %7s %8s | %7s %9s %7s %9s | %8s %9s %7s\n' \
    "$claims" "$(mb "$in_bytes")" "$(mb "$out_bytes")" "$cp_s" "$(rate "$in_bytes" "$cp_s")" \
    "$conv_s" "$(rate "$in_bytes" "$conv_s")" "$cpu" "$(rate "$in_bytes" "$cpu")" \
    "$peak" "$cp_peak" "$growth"
done
