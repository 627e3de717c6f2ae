#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing, builds, and converts the bundled professional and
# institutional examples; for each shows where ANSI837.DAT went and what it
# holds. Then writes the claim status report of the bundled 277 file with the
# example code tables, and the report of the bundled 999 that rejects a claim
# of the professional example, followed back to its ANSI837.DAT. Exits
# non-zero when any program fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Installed under out/install: the programs in bin/, the record
# specification files in share/emc-claims/ where the converters find them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/out/install" >/dev/null
echo "Building (log in build/example-build.log) ..."
cmake --build build -j"$(nproc)" > build/example-build.log 2>&1 || { cat build/example-build.log; exit 1; }
cmake --install build >/dev/null
bin="$PWD/out/install/bin"

# Converts examples/<kind>/TRANS.DAT with <program> in out/<kind> and shows
# the result; sets rc to non-zero when the program or the structure check
# fails.
rc=0
convert_example() {
  local program="$1" kind="$2" out="$PWD/out/$2" program_rc
  rm -rf "$out" && mkdir -p "$out"
  cp "examples/$kind/TRANS.DAT" "$out/"
  (cd "$out" && "$bin/$program") && program_rc=0 || program_rc=$?
  echo "$program exit code: $program_rc"
  if [ "$program_rc" -ne 0 ]; then rc=$program_rc; fi
  echo "ANSI837.DAT written to $out/ANSI837.DAT, one segment per line:"
  if [ -f "$out/ANSI837.DAT" ]; then
    tr '~' '\n' < "$out/ANSI837.DAT"
    if [ -x build/tests/support/x12structure ]; then
      echo -n "X12 structure check of ANSI837.DAT: "
      build/tests/support/x12structure "$out/ANSI837.DAT" || rc=1
    fi
  fi
}

convert_example clmprof professional
echo
convert_example clminst institutional

# Claim status report: the example code tables are the data directory, named
# by the DataDirectory setting of a private settings file (XDG_CONFIG_HOME).
status="$PWD/out/status"
rm -rf "$status" && mkdir -p "$status/tables" "$status/config/Corvane"
build/tools/make_code_tables examples/status/code-tables "$status/tables" >/dev/null
printf '[General]\nDataDirectory=%s\n' "$status/tables" > "$status/config/Corvane/Brellix.conf"
cp examples/status/claim-status.277 "$status/"
(cd "$status" && XDG_CONFIG_HOME="$status/config" "$bin/stsrept" claim-status.277 report.txt) \
  && status_rc=0 || status_rc=$?
echo
echo "stsrept exit code: $status_rc"
echo "Status report written to $status/report.txt:"
if [ -f "$status/report.txt" ]; then tr -d '\r' < "$status/report.txt"; fi

# Acknowledgement report: the clearinghouse's 999 for out/professional's
# ANSI837.DAT, each error followed back to the claim, patient and segment.
acknowledgement="$PWD/examples/ack/professional-rejected.999"
(cd out/professional && "$bin/ackrept" "$acknowledgement" ack-report.txt /SENT:ANSI837.DAT) && ack_rc=0 || ack_rc=$?
echo
echo "ackrept exit code: $ack_rc"
echo "Acknowledgement report written to $PWD/out/professional/ack-report.txt:"
if [ -f out/professional/ack-report.txt ]; then tr -d '\r' < out/professional/ack-report.txt; fi

if [ "$rc" -ne 0 ]; then exit "$rc"; fi
if [ "$status_rc" -ne 0 ]; then exit "$status_rc"; fi
exit "$ack_rc"
