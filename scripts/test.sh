#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The quick test command: installs what is missing, builds everything once
# (Release, for the prefix /usr: the build the Debian package is made of, in
# build-deb/) and runs every test there, then packages those very programs
# and tests the package unpacked (lintian included). scripts/ci.sh runs this
# first, then the sanitizer suite and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$PWD/build-deb"
jobs="$(nproc)"
CLAIMS_BUILD_TESTS=ON bash scripts/build-deb.sh "$build" >/dev/null
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs"

# The package of the same build, unpacked and run.
bash scripts/package-test.sh "$build"
