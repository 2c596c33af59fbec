#!/usr/bin/env bash
# A manual check of the importers on R/qtl's example crosses (Debian's
# r-cran-qtl): exports hyper, listeria and fake.bc with write.cross, imports
# each with `ormandel import-rqtl`, writes fake.bc again in R/qtl2's layout
# (control file, geno, gmap, pheno, covar) and checks that `ormandel
# import-qtl2` gives the same engine files. Not part of the test run (it
# needs R).
#
#   bash tools/rqtl-examples.sh [build-dir] [work-dir]
set -euo pipefail
build=$(realpath "${1:-build}")
work=${2:-out/rqtl-examples}
ormandel="$build/bin/ormandel"
command -v Rscript >/dev/null || { echo "Rscript is missing: apt-get install r-cran-qtl" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"
Rscript -e 'suppressMessages(library(qtl)); for (n in c("hyper", "listeria", "fake.bc")) {
  do.call(data, list(n)); write.cross(get(n), "csv", filestem = n) }'

"$ormandel" import-rqtl --out hyper --cross bc1 --trait bp --genotypes BB,BA,AA,D,C hyper.csv:0:1
"$ormandel" import-rqtl --out listeria --cross f2 --trait T264 --genotypes BB,CB,CC,D,C \
  listeria.csv:0:1
"$ormandel" import-rqtl --out fakebc --cross bc1 --trait pheno2 fake.bc.csv:0:1

python3 - <<'PY'
import csv
rows = list(csv.reader(open("fake.bc.csv")))
names, chrs, pos, ind = rows[0], rows[1], rows[2], rows[3:]
first = next(i for i, c in enumerate(chrs) if c)
with open("geno.csv", "w") as f:
    f.write("# fake.bc genotypes\nid," + ",".join(names[first:]) + "\n")
    for k, r in enumerate(ind):
        f.write("ind%d," % (k + 1) + ",".join(r[first:]) + "\n")
with open("gmap.csv", "w") as f:
    f.write("marker,chr,pos\n")
    for j in range(first, len(names)):
        f.write("%s,%s,%s\n" % (names[j], chrs[j], pos[j]))
with open("pheno.csv", "w") as f:
    f.write("id,pheno1,pheno2\n")
    for k, r in enumerate(ind):
        f.write("ind%d,%s,%s\n" % (k + 1, r[0], r[1]))
with open("covar.csv", "w") as f:
    f.write("id,sex,age\n")
    for k, r in enumerate(ind):
        f.write("ind%d,%s,%s\n" % (k + 1, r[2], r[3]))
open("fake_bc.yaml", "w").write("""# fake.bc of R/qtl in R/qtl2's layout
crosstype: bc
geno: geno.csv
gmap: gmap.csv
pheno: pheno.csv
covar: covar.csv
alleles: [A, B]
genotypes: {A: 1, H: 2}
na.strings: ['-', NA]
x_chr: X
sex: {covar: sex, "0": female, "1": male}
""")
PY
"$ormandel" import-qtl2 --out fakebc2 --trait pheno2 --covar sex,age fake_bc.yaml
for f in pedigree.txt genome.txt f1.txt markers.txt pheno.txt; do
  cmp "fakebc/$f" "fakebc2/$f"
done
echo "The R/qtl examples import; fake.bc imports alike from both layouts."
