#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian package (scripts/build-deb.sh, into build-deb/ or the
# folder given) and checks it the way an administrator meets it: unpacked
# with dpkg -x into a temporary root, its programs convert the bundled
# examples from directories that hold only the input, so the record
# specification must come from the unpacked tree (a damaged copy there ends
# the run, whatever is installed); every interchange passes the structure
# checker of the tests; the tree keeps working after it has been moved;
# every manual page renders with man -l without a warning; the package
# declares shapelib's runtime library, carries its copyright file and
# changelog, and lintian finds no error in it (warnings only those listed
# below, each with its reason); every program answers --version with the
# package's version.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$(realpath -m "${1:-$root/build-deb}")"
deb="$(bash scripts/build-deb.sh "$build" | tail -n 1)"
echo "package test: $deb"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test FAILED: $*" >&2; exit 1; }

# The structure checker of the tests judges every interchange converted; it
# comes from the package's build when that has the tests (scripts/test.sh),
# else from the ordinary build.
x12structure="$build/tests/support/x12structure"
[ -x "$x12structure" ] || x12structure="$root/build/tests/support/x12structure"
if [ ! -x "$x12structure" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" --target x12structure -j"${BUILD_JOBS:-2}" >/dev/null
fi
[ -x "$x12structure" ] || fail "the structure checker $x12structure could not be built"

dpkg -x "$deb" "$work/root"
usr="$work/root/usr"

# Contents and dependencies.
programs=(clmprof stsrept ackrept emcgen make_code_tables)
[ -e "$usr/bin/clminst" ] && programs+=(clminst)
for program in "${programs[@]}"; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program missing"
  [ -f "$usr/share/man/man1/$program.1.gz" ] || fail "manual page $program(1) missing"
done
[ -f "$usr/share/emc-claims/emcsp301.dat" ] || fail "share/emc-claims/emcsp301.dat missing"
for doc in README.md CHANGELOG.md copyright changelog.gz; do
  [ -f "$usr/share/doc/emc-claims/$doc" ] || fail "share/doc/emc-claims/$doc missing"
done
grep -q '^License: Apache-2.0$' "$usr/share/doc/emc-claims/copyright" || fail "copyright does not name Apache-2.0"
version="$(dpkg-deb -f "$deb" Version)"
for program in "${programs[@]}"; do
  answer="$("$usr/bin/$program" --version)" || fail "$program --version failed"
  [ "$answer" = "$program (emc-claims) $version" ] || fail "$program --version: \"$answer\", package $version"
done
echo "package test: copyright, changelog and --version $version of every program"

# lintian, when it is installed (scripts/install-deps.sh installs it): no
# error, and no warning but these, each with its reason:
#   (none so far)
allowed_warnings=()
if command -v lintian >/dev/null; then
  lintian_out="$(lintian --no-cfg "$deb" 2>&1)" || true
  echo "$lintian_out" | grep -E '^(E|W|I|N|O): ' >"$work/lintian.txt" || true
  if grep -q '^E: ' "$work/lintian.txt"; then
    cat "$work/lintian.txt" >&2
    fail "lintian reports errors"
  fi
  while read -r line; do
    tag="$(awk '{print $3}' <<<"$line")"
    allowed=no
    for a in "${allowed_warnings[@]}"; do [ "$tag" = "$a" ] && allowed=yes; done
    [ "$allowed" = yes ] || fail "lintian warning not listed in scripts/package-test.sh: $line"
  done < <(grep '^W: ' "$work/lintian.txt" || true)
  echo "package test: lintian $(lintian --version | awk '{print $2}'): no error, $(grep -c '^W: ' "$work/lintian.txt" || true) listed warnings"
else
  echo "package test: lintian not installed; package check skipped (scripts/install-deps.sh installs it)"
fi
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q 'libshp' <<<"$depends" || fail "Depends does not name shapelib's library: $depends"
bash scripts/check-man-pages.sh "$usr"/share/man/man1/*.1.gz || fail "a manual page does not render cleanly"
echo "package test: ${programs[*]} and their manual pages present; Depends: $depends"

# convert PROGRAM EXAMPLE_TRANS_DAT DIR: runs PROGRAM in DIR, which holds only
# a copy of the example; checks the interchange it writes.
convert() {
  local program="$1" example="$2" dir="$3"
  mkdir -p "$dir"
  cp "$example" "$dir/TRANS.DAT"
  (cd "$dir" && "$program" 2>stderr.txt) || fail "$program ended with $? in $dir: $(cat "$dir/stderr.txt")"
  [ ! -s "$dir/stderr.txt" ] || fail "$program wrote to standard error: $(cat "$dir/stderr.txt")"
  local output="$dir/ANSI837.DAT"
  [ "$(head -c 3 "$output")" = "ISA" ] || fail "$output does not begin with ISA"
  grep -q 'IEA[^~]*~$' <(tail -c 40 "$output") || fail "$output does not end with IEA"
  claims="$(grep -o '~CLM[*]' "$output" | wc -l)"
  [ "$claims" -gt 0 ] || fail "$output holds no claim"
  "$x12structure" "$output" >/dev/null || fail "$output: X12 structure errors"
}

convert "$usr/bin/clmprof" examples/professional/TRANS.DAT "$work/professional"
[ "$claims" -eq 3 ] || fail "professional example: $claims claims, expected 3"
echo "package test: clmprof converted the professional example (3 claims)"

# emcgen with the unpacked specification rebuilds the example input exactly.
"$usr/bin/emcgen" "$usr/share/emc-claims/emcsp301.dat" examples/professional/trans.txt "$work/TRANS.gen" \
  || fail "emcgen failed"
cmp -s "$work/TRANS.gen" examples/professional/TRANS.DAT || fail "emcgen output differs from examples/professional/TRANS.DAT"
echo "package test: emcgen rebuilt examples/professional/TRANS.DAT"

institutional=examples/institutional/TRANS.DAT
if [ -f "$institutional" ]; then
  [ -x "$usr/bin/clminst" ] || fail "$institutional exists but the package has no clminst"
  convert "$usr/bin/clminst" "$institutional" "$work/institutional"
  [ "$claims" -eq 2 ] || fail "institutional example: $claims claims, expected 2"
  echo "package test: clminst converted the institutional example (2 claims)"
  "$usr/bin/emcgen" "$usr/share/emc-claims/emcspc60.dat" examples/institutional/trans.txt "$work/TRANS.inst.gen" \
    || fail "emcgen failed on the institutional example"
  cmp -s "$work/TRANS.inst.gen" "$institutional" || fail "emcgen output differs from $institutional"
  echo "package test: emcgen rebuilt $institutional"
else
  echo "package test: no $institutional; institutional conversion skipped"
fi

# stsrept on the bundled 277 with code tables built by the unpacked make_code_tables,
# named by the settings file.
status="$work/status"
mkdir -p "$status/run" "$status/config/Corvane"
"$usr/bin/make_code_tables" examples/status/code-tables "$status/tables" >/dev/null || fail "make_code_tables failed"
printf '[General]\nDataDirectory=%s\n' "$status/tables" >"$status/config/Corvane/Brellix.conf"
cp examples/status/claim-status.277 "$status/run/"
(cd "$status/run" && XDG_CONFIG_HOME="$status/config" LC_ALL=C "$usr/bin/stsrept" claim-status.277 report.txt) \
  || fail "stsrept ended with $?: $(cat "$status/run/report.txt" 2>/dev/null)"
for expected in '*** Claim Status Response # 3 ***' 'Trace #: RC0001' 'P3 - Pending/Requested Information'; do
  grep -qF "$expected" "$status/run/report.txt" || fail "status report lacks \"$expected\""
done
echo "package test: stsrept reported on the bundled 277 with the example code tables"

# ackrept on the bundled acknowledgement of the professional example's 837,
# followed back to the ANSI837.DAT the unpacked clmprof wrote.
(cd "$work/professional" && LC_ALL=C "$usr/bin/ackrept" "$root/examples/ack/professional-rejected.999" ack.txt \
  /SENT:ANSI837.DAT) || fail "ackrept ended with $?: $(cat "$work/professional/ack.txt" 2>/dev/null)"
for expected in 'Error #1 in Claim RB26-000418:' 'Patient: HOLLOWAY, GRACE E' 'As Sent:    N4*SALEM*OR*973021558'; do
  grep -qF "$expected" "$work/professional/ack.txt" || fail "acknowledgement report lacks \"$expected\""
done
echo "package test: ackrept followed the bundled 999 back to the professional example's claim"

# The whole tree moved elsewhere keeps working, and the specification it
# reads is the tree's own, found before the compiled-in directory (where an
# installed package has one too): a damaged copy in the tree ends the run.
mv "$work/root" "$work/moved"
usr="$work/moved/usr"
convert "$usr/bin/clmprof" examples/professional/TRANS.DAT "$work/professional-moved"
echo "package test: clmprof of the moved tree converted the example"
# Cut short: its first ten lines only.
head -c 150 "$usr/share/emc-claims/emcsp301.dat" >"$work/emcsp301.cut"
mv "$work/emcsp301.cut" "$usr/share/emc-claims/emcsp301.dat"
mkdir -p "$work/damagedspec" && cp examples/professional/TRANS.DAT "$work/damagedspec/"
rc=0
(cd "$work/damagedspec" && "$usr/bin/clmprof" 2>stderr.txt) || rc=$?
[ "$rc" -eq 10 ] || fail "clmprof with a damaged emcsp301.dat in its tree ended with $rc, expected 10"
grep -q 'emcsp301.dat Unusable' "$work/damagedspec/stderr.txt" ||
  fail "clmprof with a damaged emcsp301.dat in its tree: $(cat "$work/damagedspec/stderr.txt")"
echo "package test: clmprof of the moved tree reads the tree's emcsp301.dat"
echo "package test: passed"
