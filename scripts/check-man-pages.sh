#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# check-man-pages.sh PAGE...: renders each manual page (roff, or gzipped roff)
# with man -l and fails when the formatter warns about any of them.
set -euo pipefail
status=0
for page in "$@"; do
  if [ ! -s "$page" ]; then
    echo "missing manual page: $page" >&2
    status=1
    continue
  fi
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || {
    echo "man -l $page failed: $warnings" >&2
    status=1
    continue
  }
  if [ -n "$warnings" ]; then
    echo "man -l $page warns:" >&2
    echo "$warnings" >&2
    status=1
  fi
done
exit "$status"
