#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the seed corpora of the fuzz targets from the current examples and
# the end-to-end test inputs, so that the fuzzers start from inputs that reach
# every loop writer:
#
#   fuzz/seeds.sh OUT_DIR EMCGEN MAKE_CODE_TABLES
#
#   OUT_DIR/clmprof  the bundled example TRANS.DAT, the seeds kept in
#                    fuzz/corpus-clmprof/ and one TRANS.DAT per end-to-end
#                    test description of tests/prof/data (built with EMCGEN),
#                    each line without its trailing blanks (a field beyond
#                    the end of a line reads as empty): a third smaller, so
#                    the fuzzer spends its time on what the fields hold
#   OUT_DIR/clminst  the bundled institutional example and one TRANS.DAT per
#                    end-to-end test description of tests/inst/data, in each
#                    X12 version it is tested with, trailing blanks removed
#   OUT_DIR/stsrept  every 277 file of examples/ and tests/status/data/, and
#                    one of them with a byte-order mark and indented segments
#   OUT_DIR/code_table  the example code tables (built with MAKE_CODE_TABLES)
#   OUT_DIR/ackrept  every acknowledgement of examples/ack/ and tests/ack/data/
set -euo pipefail
out="$1"
emcgen="$2"
make_code_tables="$3"
root="$(cd "$(dirname "$0")/.." && pwd)"
spec="$root/data/emcsp301.dat"
data="$root/tests/prof/data"
mkdir -p "$out/clmprof" "$out/clminst" "$out/stsrept" "$out/code_table" "$out/ackrept"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# --- clmprof
cp "$root"/fuzz/corpus-clmprof/*.dat "$out/clmprof/"
cp "$root/examples/professional/TRANS.DAT" "$out/clmprof/example.dat"

# seed NAME VERSION BATCH_TYPE FILE...: the files one after the other, the
# header placeholders filled in, built into NAME.dat.
seed() {
  local name="$1" version="$2" batch_type="$3"
  shift 3
  cat "$@" | sed -e "s/{VERSION}/$version/" -e "s/{BATCH_TYPE}/$batch_type/" >"$tmp/description.txt"
  "$emcgen" "$spec" "$tmp/description.txt" "$out/clmprof/$name.dat" >/dev/null 2>&1 ||
    echo "seeds: $name could not be built" >&2
}

# The versions and batch types a description is tested with, from its name.
versions_of() {
  case "$1" in
    *4010*) echo 004010 ;;
    *5010*[aA]1*) echo 005010A1 ;;
    *5010*) echo 005010 ;;
    *) echo 004010 005010A1 ;;
  esac
}
batch_types_of() {
  case "$1" in
    *dental*) echo 200 ;;
    *professional*) echo 100 ;;
    *) echo 100 200 ;;
  esac
}

# header_for CLAIMS: the shared header description a claims description is
# tested behind.
header_for() {
  case "$1" in
    subscriber_* | claim_* | payer2320_*) echo subscriber_header.txt ;;
    provider2310_*) echo provider2310_header.txt ;;
    line2410_* | line2420_*) echo line2420_header.txt ;;
    dates_* | diag_* | line_* | line2430_* | dental_claims*) echo dates_header.txt ;;
  esac
}

for file in "$data"/*.txt; do
  base="$(basename "$file" .txt)"
  case "$base" in
    *_header | header_claim) continue ;;
    whole_*) header="" ;;
    header_*)
      seed "$base" "" "" "$file" "$data/header_claim.txt"
      continue
      ;;
    *)
      header="$(header_for "$base")"
      [ -n "$header" ] || { echo "seeds: no header known for $base" >&2; continue; }
      header="$data/$header"
      ;;
  esac
  for version in $(versions_of "$base"); do
    for batch_type in $(batch_types_of "$base"); do
      seed "${base}_${version}_${batch_type}" "$version" "$batch_type" $header "$file"
    done
  done
done

for file in "$out"/clmprof/*.dat; do
  sed -i -e 's/ *\r$/\r/' -e 's/ *$//' "$file"
done

# --- clminst
cp "$root/examples/institutional/TRANS.DAT" "$out/clminst/example.dat"
for file in "$root"/tests/inst/data/*.txt; do
  base="$(basename "$file" .txt)"
  for version in 004010 005010 005010A2; do
    sed -e "s/{VERSION}/$version/g" "$file" >"$tmp/description.txt"
    "$emcgen" "$root/data/emcspc60.dat" "$tmp/description.txt" "$out/clminst/${base}_${version}.dat" \
      >/dev/null 2>&1 || echo "seeds: $base could not be built" >&2
    grep -q '{VERSION}' "$file" || break
  done
done
for file in "$out"/clminst/*.dat; do
  sed -i -e 's/ *\r$/\r/' -e 's/ *$//' "$file"
done

# --- stsrept
# The public samples lie beside the clone (../shared/samples/277), when they are there.
for file in "$root"/examples/status/*.277 "$root"/../shared/samples/277/*.277 "$root"/tests/status/data/report/*.277; do
  [ -f "$file" ] || continue
  cp "$file" "$out/stsrept/$(basename "$(dirname "$file")")-$(basename "$file")"
done
# As some public files come: a UTF-8 byte-order mark, one indented segment per line.
{ printf '\357\273\277  '; sed -e 's/$/\r/' -e '2,$s/^/\t  /' "$root/examples/status/claim-status.277"; } \
  >"$out/stsrept/bom-indented.277"

# --- code tables
"$make_code_tables" "$root/examples/status/code-tables" "$out/code_table" >/dev/null ||
  echo "seeds: the example code tables could not be built" >&2

# --- ackrept
for file in "$root"/examples/ack/*.999 "$root"/tests/ack/data/*.999 "$root"/tests/ack/data/*.997 \
  "$root"/tests/ack/data/*.ta1; do
  cp "$file" "$out/ackrept/$(basename "$(dirname "$file")")-$(basename "$file")"
done
