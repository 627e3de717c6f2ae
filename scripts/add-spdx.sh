#!/usr/bin/env bash
# Puts the licence line "SPDX-License-Identifier: Apache-2.0" at the top of
# every source file git tracks that lacks it: "// ..." in C++ sources and
# headers, "# ..." in shell, CMake and Python files and in scripts that
# start with a shebang (the line then comes right after the shebang). Files
# that already carry an SPDX line anywhere in their first two lines are left
# alone, so running it again changes nothing.
#
#   bash scripts/add-spdx.sh           # adds the line where it is missing
#   bash scripts/add-spdx.sh --check   # lists the files without it; exit 1 if any
#
# Data (record specifications, examples, test inputs and expected outputs),
# manual page sources and Markdown are not source files and get no line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
check=no
[ "${1:-}" = "--check" ] && check=yes
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "add-spdx: $root is not a git checkout" >&2
  exit 77
fi
licence="SPDX-License-Identifier: Apache-2.0"

# comment_of FILE: the comment mark of the file's language, empty when the
# file is not a source file.
comment_of() {
  case "$1" in
    *.cpp | *.cc | *.h | *.hpp) echo "//" ;;
    *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.py) echo "#" ;;
    *) if [ "$(head -c 2 "$1")" = "#!" ]; then echo "#"; fi ;;
  esac
}

missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  mark="$(comment_of "$file")"
  [ -n "$mark" ] || continue
  head -n 2 "$file" | grep -q 'SPDX-License-Identifier:' && continue
  missing=$((missing + 1))
  if [ "$check" = yes ]; then
    echo "no SPDX line: $file"
    continue
  fi
  tmp="$(mktemp "$file.XXXXXX")"
  if [ "$(head -c 2 "$file")" = "#!" ]; then
    { head -n 1 "$file"; echo "$mark $licence"; tail -n +2 "$file"; } >"$tmp"
  else
    { echo "$mark $licence"; cat "$file"; } >"$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
  echo "add-spdx: $file"
done < <(git ls-files -z)

if [ "$check" = yes ] && [ "$missing" -gt 0 ]; then
  echo "add-spdx: $missing source files without \"$licence\" (bash scripts/add-spdx.sh adds it)" >&2
  exit 1
fi
exit 0
