#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The quick test command: installs what is missing, builds everything and
# runs every test, then builds the Debian package and tests it unpacked
# (lintian included). scripts/ci.sh runs this first, then the sanitizer
# suite and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/out/install" >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

# The Debian package, built in build-deb/, unpacked and run.
bash scripts/package-test.sh
