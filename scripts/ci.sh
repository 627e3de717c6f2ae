#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# What CI runs: scripts/test.sh (build, every test, the package test), then
# the whole test suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), then each fuzz target for
# FUZZ_SECONDS seconds (default 45: five targets keep CI well under 30
# minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/test.sh
jobs="$(nproc)"

# The same tests, programs included, with every memory error and undefined
# behaviour fatal. Light optimisation and line tables only keep the build
# short.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1 $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="$sanitize" >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs"

bash scripts/fuzz.sh "${FUZZ_SECONDS:-45}"
