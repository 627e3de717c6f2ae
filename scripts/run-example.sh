#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled professional
# example; then shows where ANSI837.DAT went and what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Installed under out/install: the programs in bin/, the record
# specification files in share/emc-claims/ where the converters find them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/out/install" >/dev/null
cmake --build build -j"$(nproc)"
cmake --install build >/dev/null
bin="$PWD/out/install/bin"
out="$PWD/out/professional"
rm -rf "$out" && mkdir -p "$out"
cp examples/professional/TRANS.DAT "$out/"
(cd "$out" && "$bin/clmprof") && rc=0 || rc=$?
echo "clmprof exit code: $rc"
echo "ANSI837.DAT written to $out/ANSI837.DAT, one segment per line:"
tr '~' '\n' < "$out/ANSI837.DAT"
exit "$rc"
