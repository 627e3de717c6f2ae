#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Throughput and memory of the programs on large generated input, side by
# side with the cost of just reading the same file.
#
#   bench/run.sh [-p "PROGRAMS"] [-r REPEATS] [COUNTS ...]
#
#   PROGRAMS  programs to measure, default "clmprof stsrept clminst ackrept"
#             (clminst when bench/ holds its input generator bench_gen_inst.cpp)
#   REPEATS   runs of every command; the median run by wall time counts
#             (default 5)
#   COUNTS    claims (clmprof, clminst), claim status units (stsrept) or
#             acknowledged transaction sets (ackrept) per input file, default
#             10000 100000
#
# Builds the programs and the input generators (Release) in build-bench/ (or
# BENCH_BUILD), then for every program and count generates the input in a
# temporary directory, reads it once to bring it into the page cache and
# times, in the same run:
#   cat FILE > /dev/null   the read floor: the same bytes read through the
#                          page cache and thrown away;
#   cp FILE COPY           reading and writing the same bytes; cp copies
#                          inside the kernel (copy_file_range), so the data
#                          never passes through user space;
#   the program            converting the file.
# "x cat" and "x cp" are the program's wall time over theirs. "cpu MB/s" is
# input size over the program's user + system time, and "cpu x cat" its CPU
# time over cat's: other load on a shared machine inflates CPU time less than
# wall time. The programs hold one claim
# (group) at a time, so peak memory must stay flat when the file grows: "vs
# 1st" compares each peak with the program's first (smallest) run.
#
# Adding a program: define gen_NAME (writes the input into $work, prints the
# input file name), cmd_NAME (sets cmd to the command converting it in
# $work), out_NAME (prints the output file name) and targets_NAME (the CMake
# targets it needs), and name it in -p.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh: /usr/bin/time is missing; install the Debian package 'time'" >&2
  echo "  (sudo apt-get install time, or add it to scripts/install-deps.sh)" >&2
  exit 1
fi

programs=""
repeats=5
while getopts "p:r:" opt; do
  case "$opt" in
    p) programs="$OPTARG" ;;
    r) repeats="$OPTARG" ;;
    *) echo "usage: bench/run.sh [-p \"PROGRAMS\"] [-r REPEATS] [COUNTS ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 100000)

# clminst is measured when bench/ has its institutional input generator.
has_inst_generator() { [ -f "$root/bench/bench_gen_inst.cpp" ] && [ -f "$root/inst/CMakeLists.txt" ]; }
if [ -z "$programs" ]; then
  programs="clmprof stsrept"
  if has_inst_generator; then programs="$programs clminst"; fi
  programs="$programs ackrept"
fi

# --- the programs ----------------------------------------------------------
targets_clmprof() { echo clmprof bench_gen_trans; }
gen_clmprof() {
  cp "$root/data/emcsp301.dat" "$work/"  # the record specification
  "$build/bench/bench_gen_trans" --claims "$1" "$work/TRANS.DAT" 2>/dev/null
  echo TRANS.DAT
}
cmd_clmprof() { cmd=(env -C "$work" "$build/prof/clmprof"); }
out_clmprof() { echo ANSI837.DAT; }

targets_clminst() { echo clminst bench_gen_inst; }
gen_clminst() {
  cp "$root/data/emcspc60.dat" "$work/"  # the record specification
  "$build/bench/bench_gen_inst" --claims "$1" "$work/TRANS.DAT" 2>/dev/null
  echo TRANS.DAT
}
cmd_clminst() { cmd=(env -C "$work" "$build/inst/clminst"); }
out_clminst() { echo ANSI837.DAT; }

targets_stsrept() { echo stsrept bench_gen_277 example_code_tables; }
gen_stsrept() {
  "$build/bench/bench_gen_277" --units "$1" "$work/status.277"
  # The example code tables are the data directory, named by a private
  # settings file.
  mkdir -p "$work/config/Corvane"
  printf '[General]\nDataDirectory=%s\n' "$build/examples/status/code-tables" \
    > "$work/config/Corvane/Brellix.conf"
  echo status.277
}
cmd_stsrept() {
  cmd=(env -C "$work" XDG_CONFIG_HOME="$work/config" "$build/status/stsrept" status.277 report.txt)
}
out_stsrept() { echo report.txt; }

targets_ackrept() { echo ackrept bench_gen_999; }
gen_ackrept() {
  "$build/bench/bench_gen_999" --sets "$1" "$work/ack.999"
  echo ack.999
}
cmd_ackrept() { cmd=(env -C "$work" "$build/ack/ackrept" ack.999 ack-report.txt); }
out_ackrept() { echo ack-report.txt; }

# --- build -----------------------------------------------------------------
targets=()
for p in $programs; do
  if ! declare -F "targets_$p" >/dev/null; then
    echo "bench/run.sh: unknown program $p" >&2
    exit 2
  fi
  if [ "$p" = clminst ] && ! has_inst_generator; then
    echo "bench/run.sh: clminst needs bench/bench_gen_inst.cpp (institutional input generator)" >&2
    exit 2
  fi
  read -r -a t <<<"$(targets_"$p")"
  targets+=("${t[@]}")
done
build="${BENCH_BUILD:-$root/build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCLAIMS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/claims-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# --- measuring -------------------------------------------------------------
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
mb() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1048576 }'; }
rate() { awk -v n="$1" -v s="$2" 'BEGIN { if (s > 0) printf "%.0f", n / 1048576 / s; else print "-" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b > a) ? b : a }'; }
peak_kb() { sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$1"; }
cpu_s() {
  awk -F': ' '/User time \(seconds\)|System time \(seconds\)/ { s += $2 } END { printf "%.3f", s }' "$1"
}

# Runs a command REPEATS times; sets med_wall, med_cpu (of the median run by
# wall time) and peak (largest resident size of all runs).
measure() {
  peak=""
  local i t0 t1 walls=() cpus=() median
  for ((i = 0; i < repeats; i++)); do
    t0=$(now)
    /usr/bin/time -v -o "$work/run.time" "$@" || {
      echo "bench/run.sh: '$*' failed" >&2
      exit 1
    }
    t1=$(now)
    walls+=("$(elapsed "$t0" "$t1")")
    cpus+=("$(cpu_s "$work/run.time")")
    peak=$(max "$peak" "$(peak_kb "$work/run.time")")
  done
  median=$(for i in "${!walls[@]}"; do echo "${walls[$i]} $i"; done |
    sort -n | awk -v n="${#walls[@]}" 'NR == int((n + 1) / 2) { print $2 }')
  med_wall=${walls[$median]} med_cpu=${cpus[$median]}
}

printf '%-8s %7s %7s %7s | %6s %6s | %7s %7s %9s %8s | %5s %5s %9s | %7s %6s\n' \
  program count "in MB" "out MB" "cat s" "cp s" "prog s" "cpu s" "prog MB/s" "cpu MB/s" \
  "x cat" "x cp" "cpu x cat" "peak KB" "vs 1st"
for p in $programs; do
  first_peak=""
  for count in "${counts[@]}"; do
    find "$work" -mindepth 1 -maxdepth 1 ! -name run.time -exec rm -rf {} +
    input="$work/$(gen_"$p" "$count")"
    in_bytes=$(stat -c %s "$input")
    cat "$input" >/dev/null  # into the page cache

    measure bash -c 'exec cat "$1" > /dev/null' _ "$input"
    cat_s=$med_wall cat_cpu=$med_cpu
    measure cp "$input" "$work/copy"
    cp_s=$med_wall
    rm -f "$work/copy"
    "cmd_$p"
    measure "${cmd[@]}"
    conv_s=$med_wall conv_cpu=$med_cpu conv_peak=$peak
    out_bytes=$(stat -c %s "$work/$(out_"$p")")

    [ -n "$first_peak" ] || first_peak=$conv_peak
    printf '%-8s %7s %7s %7s | %6s %6s | %7s %7s %9s %8s | %5s %5s %9s | %7s %6s\n' \
      "$p" "$count" "$(mb "$in_bytes")" "$(mb "$out_bytes")" "$cat_s" "$cp_s" \
      "$conv_s" "$conv_cpu" "$(rate "$in_bytes" "$conv_s")" "$(rate "$in_bytes" "$conv_cpu")" \
      "$(ratio "$conv_s" "$cat_s")" "$(ratio "$conv_s" "$cp_s")" "$(ratio "$conv_cpu" "$cat_cpu")" \
      "$conv_peak" "$(ratio "$conv_peak" "$first_peak")x"
  done
done
