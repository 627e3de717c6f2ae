#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian package emc-claims: installs what is missing, configures a
# Release build for the prefix /usr in build-deb/ (or the folder given), builds
# the programs and the manual pages and runs cpack. Prints the path of the .deb.
# A new folder builds no tests; CLAIMS_BUILD_TESTS=ON builds them too (and a
# folder that has them keeps them), so that scripts/test.sh tests the very
# programs it packages from one build.
#
#   bash scripts/build-deb.sh            # -> build-deb/emc-claims_<version>_<arch>.deb
#   sudo apt-get install ./build-deb/emc-claims_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-deb}")"
cd "$root"
bash scripts/install-deps.sh
tests=()
if [ -n "${CLAIMS_BUILD_TESTS:-}" ]; then
  tests=(-DCLAIMS_BUILD_TESTS="$CLAIMS_BUILD_TESTS")
elif [ ! -f "$build/CMakeCache.txt" ]; then
  tests=(-DCLAIMS_BUILD_TESTS=OFF)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCLAIMS_DATA_DIR=/usr/share/emc-claims "${tests[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >"$build/deb-build.log" 2>&1 || { cat "$build/deb-build.log" >&2; exit 1; }
rm -f "$build"/emc-claims_*.deb
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
deb="$(ls "$build"/emc-claims_*.deb)"
echo "$deb"
