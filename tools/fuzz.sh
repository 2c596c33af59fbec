#!/usr/bin/env bash
# Fuzzes the readers and both console programs for a time budget:
#
#   tools/fuzz.sh SECONDS [BIN_DIR]
#
# Two thirds of SECONDS go to the libFuzzer targets of fuzz/ (built with clang
# in build-fuzz/, an equal share each), one third to tools/mutate.py, the
# whole-program mutation run of the Tamsell, Brackwen and ormandel found in BIN_DIR
# (default build/bin, built as a Release build there when missing; pass
# build-asan/bin for the sanitizer build). The time to build comes on top.
#
# Exits 1 on any finding and prints where each reproducer is kept:
#   build-fuzz/findings/<target>/crash-..., leak-..., timeout-..., oom-...
#     run it again with: build-fuzz/bin/fuzz_<target> <that file>
#   out/fuzz/mutate/failures/NNNN/ (the damaged folder; CASE.txt says what
#     was damaged and how the run ended)
# Inputs that reach new code are kept in build-fuzz/corpus/<target>/, so a
# later session goes on from there; fuzz/corpus/<target>/ holds the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

budget=${1:-}
bin_dir=${2:-build/bin}
if ! [[ "$budget" =~ ^[0-9]+$ ]] || ((budget < 1)); then
  echo "usage: tools/fuzz.sh SECONDS [BIN_DIR]" >&2
  exit 2
fi

targets=(analysis_settings simulation_settings pedigree genome f1_markers progeny_markers traits
  allele_files chain_file bin_file accept_rate mcerr_file report_files rqtl_csv import_names scan_table qtl2_control)
fuzz_share=$((budget * 2 / 3))
per_target=$((fuzz_share / ${#targets[@]}))
((per_target >= 1)) || per_target=1
mutate_share=$((budget - per_target * ${#targets[@]}))
((mutate_share >= 1)) || mutate_share=1

# ccache when present: the build folders of different clones share hits.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
jobs=$(nproc)

echo "== Building the fuzz targets (build-fuzz/)"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORMANDEL_FUZZ=ON \
  -DORMANDEL_FRONTEND=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_all >/dev/null

if [ ! -x "$bin_dir/Tamsell" ] || [ ! -x "$bin_dir/Brackwen" ] || [ ! -x "$bin_dir/ormandel" ]; then
  echo "== Building Tamsell, Brackwen and ormandel (build/)"
  bin_dir=build/bin
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build build -j"$jobs" --target Tamsell Brackwen ormandel >/dev/null
fi

findings=()
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  found=build-fuzz/findings/$t
  mkdir -p "$work" "$found"
  log=build-fuzz/findings/$t.log
  echo "== fuzz_$t: ${per_target}s"
  # A hang is an input that takes over 10 s; a reader that wants over 2 GB
  # for one input is a finding too. The first folder collects new inputs,
  # the seeds are only read.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/fuzz_$t" "$work" "fuzz/corpus/$t" -max_total_time="$per_target" \
    -timeout=10 -rss_limit_mb=2048 -dict=fuzz/tokens.dict -print_final_stats=1 \
    -artifact_prefix="$found/" \
    >"$log" 2>&1; then
    grep -E "ERROR|SUMMARY|invariant broken|Test unit written" "$log" | head -n 5 || true
    while IFS= read -r f; do
      findings+=("fuzz_$t: $f (run again: build-fuzz/bin/fuzz_$t $f)")
    done < <(find "$found" -type f -newer "$stamp")
    ((${#findings[@]})) || findings+=("fuzz_$t failed without a reproducer: see $log")
  fi
  grep -E "^stat::number_of_executed_units" "$log" | sed "s/^/   /" || true
done

echo "== Mutation run: ${mutate_share}s with $bin_dir"
if ! python3 tools/mutate.py --bin "$bin_dir" --seconds "$mutate_share" --out out/fuzz/mutate; then
  findings+=("mutation run: the failing cases are in out/fuzz/mutate/failures/")
fi

if ((${#findings[@]})); then
  echo "FUZZING FOUND PROBLEMS:"
  printf '  %s\n' "${findings[@]}"
  exit 1
fi
echo "Fuzzing found nothing in ${budget}s."
