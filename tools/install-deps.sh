#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are absent.
# clang and libclang-rt-dev (its libFuzzer and sanitizer runtimes) build the
# fuzz targets of tools/fuzz.sh; ccache lets that build reuse earlier work.
# libyaml-cpp-dev and libzip-dev (found through pkg-config) read R/qtl2's
# control files and zip archives in `ormandel import-qtl2`.
# With --slurm it installs the one-node Slurm that tools/slurm-test.sh starts
# (munge, slurmctld, slurmd and the client commands) instead: the test asks
# for them when it runs, so the base install stays light. The locales package
# and a generated de_DE.UTF-8 let the tests check that numbers are written and
# read with a decimal point under a locale whose decimal mark is a comma.
# With --screenshots it installs chromium instead, the headless browser that
# tools/report-screenshot.sh renders a report page with (large, so not in the
# base install).
set -euo pipefail
packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-svg-dev
  libcli11-dev nlohmann-json3-dev libyaml-cpp-dev libzip-dev pkg-config clang-format python3 clang
  libclang-rt-dev ccache locales libexpat1-dev)
if [ "${1:-}" = "--slurm" ]; then
  packages=(munge slurmctld slurmd slurm-client)
elif [ "${1:-}" = "--screenshots" ]; then
  packages=(chromium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ -z "${1:-}" ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
