#!/bin/sh
# Runs the sweep benchmarks of two builds side by side on the same machine and
# prints the median CPU time of each benchmark both builds have, with the
# speed-up of the second over the first.
#
# usage: bench/compare.sh OLD_BUILD NEW_BUILD [REPETITIONS]
#   OLD_BUILD, NEW_BUILD: build directories configured with -DORMANDEL_BENCH=ON
#   (bin/sweep_bench inside), or sweep_bench binaries themselves.
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_BUILD NEW_BUILD [REPETITIONS]" >&2
  exit 2
fi
binary() {
  if [ -x "$1/bin/sweep_bench" ]; then echo "$1/bin/sweep_bench"; else echo "$1"; fi
}
old=$(binary "$1")
new=$(binary "$2")
reps=${3:-5}
for b in "$old" "$new"; do
  [ -x "$b" ] || { echo "$0: no sweep_bench at $b" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Alternate the two builds so that both see the same load on the machine. One
# run per benchmark family: the csv output wants the same counters throughout.
run() {
  for family in BM_Sweep BM_FamLogLik BM_LikTerm BM_GenoDraw; do
    # A family one build lacks matches nothing; its failure is not ours.
    ("$1" --benchmark_filter="^$family/" --benchmark_min_time=0.3 --benchmark_format=csv \
      2>/dev/null) 2>/dev/null | grep '^"BM_' >>"$2" || true
  done
}
i=0
while [ "$i" -lt "$reps" ]; do
  run "$old" "$tmp/old.csv"
  run "$new" "$tmp/new.csv"
  i=$((i + 1))
done

# Median CPU time per benchmark name (csv: name, iterations, real, cpu, unit).
median() {
  sort -t, -k1,1 -k4,4g "$1" | awk -F, '
    { n[$1]++; v[$1, n[$1]] = $4; u[$1] = $5 }
    END { for (k in n) { m = v[k, int((n[k] + 1) / 2)]; print k "," m "," u[k] } }' | sort
}
median "$tmp/old.csv" >"$tmp/old.med"
median "$tmp/new.csv" >"$tmp/new.med"
printf '%-20s %14s %14s %9s\n' benchmark "old cpu" "new cpu" speed-up
join -t, "$tmp/old.med" "$tmp/new.med" | tr -d '"' | awk -F, '
  { printf "%-20s %11.4g %-2s %11.4g %-2s %8.2fx\n", $1, $2, $3, $4, $5, $2 / $4 }'
