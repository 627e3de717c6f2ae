#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages the build and the tests need, if any is missing.
set -euo pipefail
# scdoc turns the manual pages into roff, man-db renders them in the tests,
# dpkg-dev (dpkg-shlibdeps) finds the Debian package's library dependencies.
# python3 checks that the generated record specification files are current;
# lintian checks the package (scripts/package-test.sh).
pkgs=(g++ cmake make libgtest-dev libgmock-dev libshp-dev clang libclang-rt-14-dev locales time python3
      scdoc man-db dpkg-dev lintian)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# Money in the status report follows the host's monetary locale; the tests
# also check the US and a German form, so make sure both locales exist.
if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$' || ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    $SUDO sed -i -e 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' -e 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $SUDO locale-gen >/dev/null
  else
    $SUDO localedef -i en_US -f UTF-8 en_US.UTF-8 && $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
  locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$' && locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
    { echo "install-deps: the locales en_US.UTF-8 and de_DE.UTF-8 could not be made" >&2; exit 1; }
fi
