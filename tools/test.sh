#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice:
# once in the release build (build/), once built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), after checking the layout of the
# C++ files. The Slurm test runs once, on the
# release build, when the script runs as root. Last, a short fuzzing session
# (tools/fuzz.sh: the readers' fuzz targets, then the mutation run of the
# sanitizer-built programs) fails the run on any crash, hang or inf/nan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# Every C++ file is kept as clang-format lays it out.
bash tools/check-format.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Both builds stay free of warnings: any warning fails them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORMANDEL_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# Chains through a one-node Slurm started for the test (skipped unless root).
bash tools/slurm-test.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORMANDEL_SANITIZE=ON -DORMANDEL_WERROR=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# About two minutes of fuzzing (FUZZ_SECONDS to change it), plus the build.
bash tools/fuzz.sh "${FUZZ_SECONDS:-100}" build-asan/bin
