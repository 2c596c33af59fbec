#!/usr/bin/env bash
# Installs what is missing, builds the two console programs and runs the
# example: the simulator makes a data set from examples/simulation/ (a
# pedigree and simulation settings), then the engine analyses it without QTL
# and with the multi-allelic model, saving its chain, and the QTL report sums
# it up. Everything happens in out/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)" --target Tamsell Brackwen ormandel
bin=$(cd "$build/bin" && pwd)

demo=out/demo
rm -rf "$demo"
mkdir -p "$demo"
cp examples/simulation/*.txt "$demo"/

# Both programs talk on the console: "y" answers their final prompt (and the
# quit prompt, should the data be rejected).
(cd "$demo" && "$bin/Brackwen" <<< "y")
echo
(cd "$demo" && "$bin/Tamsell" <<< "y")
echo
echo

# Where the posterior puts the QTL: the highest intensity bins of the
# multi-allelic analysis on every chromosome.
echo "Posterior QTL intensity (QTL per 100 cM) of the multi-allelic analysis:"
for f in "$demo"/qtI100_*.txt; do
  awk -v name="$(basename "$f")" '
    NR == 1 { for (i = 2; i <= NF; i++) label[i] = $i; next }
    $1 == 1 { best = 0; at = ""; total = 0
              for (i = 2; i <= NF; i++) { total += $i; if ($i > best) { best = $i; at = label[i] } }
              line = sprintf("  %s: highest %s at %s", name, best, at) }
    END { if (line != "") print line }' "$f"
done
echo
echo "The simulated QTL lie at 45 cM on chromosome 1 and 62 cM on chromosome 2."
echo
# The QTL report: regions, founder effects, allele sharing and convergence.
"$bin/ormandel" report "$demo"
echo
echo "All results are in $(pwd)/$demo."
echo "The report's page: $(pwd)/$demo/report/report.html"
