#!/bin/bash
# Mixing of the sampler as specified against the sampler with the mixing aids
# (extension entry "Better_mixing_(y/n)  y"), on simulated data like a typical
# small study: 6 founders, 9 F2 families of 120, 3 chromosomes of 100 cM with
# a marker every 10 cM, two QTL (chromosome 1 at 30 cM with 3 alleles,
# chromosome 2 at 65 cM with 2 alleles).
#
# For each sampler it runs 4 chains (`ormandel chains 4 --jobs 1`), takes the
# CPU time of the chains and the pooled report's convergence table, and prints
# R-hat, bulk and tail ESS and bulk ESS per CPU second for every parameter.
#
#   bench/mixing.sh [--data SET] BIN_DIR OUT_DIR [SWEEPS [BURN_IN [POSITION_RADIUS [SEED]]]]
#
# SWEEPS defaults to 50000 per chain, BURN_IN to 5000, POSITION_RADIUS (cM) to
# 100 (the dialog's default), SEED (the analysis's seed; the chains' seeds
# follow from it) to 4711. The ESS of the number of QTL moves a lot from seed
# to seed: compare samplers over a few seeds. Run it on a quiet machine, e.g.
# with nice.
#
# --data SET (small, medium or large) runs instead on one of the speed
# benchmarks' simulated data sets (bench/datasets.h), written by
# `BIN_DIR/sweep_bench --write-set=SET:OUT_DIR/data`; BIN_DIR must then be the
# bin folder of a build configured with -DORMANDEL_BENCH=ON. The analysis
# settings are the same as above, fitted to the set: its chromosomes, their
# lengths and markers and its cross type, one putative QTL on chromosome 1 at
# 50 cM, the allele number fixed at the set's number of founders. Since each
# sampler's report numbers its own regions, the output then also says where
# each region lies.
#
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORMANDEL_BENCH=ON
#   cmake --build build -j2 --target Tamsell ormandel Brackwen sweep_bench
#   nice -n 10 bench/mixing.sh --data small build/bin /tmp/mixing-small
set -euo pipefail
SET=
if [ "${1:-}" = --data ]; then
  SET=${2:-}
  shift 2 || true
  case "$SET" in
    small | medium | large) ;;
    *)
      echo "bench/mixing.sh: --data takes small, medium or large, not '$SET'" >&2
      exit 2
      ;;
  esac
fi
if [ $# -lt 2 ]; then
  echo "usage: bench/mixing.sh [--data small|medium|large] BIN_DIR OUT_DIR [SWEEPS [BURN_IN [POSITION_RADIUS [SEED]]]]" >&2
  exit 2
fi
BIN=$(cd "$1" && pwd)
OUT=$2
SWEEPS=${3:-50000}
BURN=${4:-5000}
RADIUS=${5:-100}
SEED=${6:-4711}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
DATA=$OUT/data
rm -rf "$DATA" && mkdir -p "$DATA"

# The genome and the cross of the analysis settings, as a settings file's values.
CROSS=4
NCHR=3
LENGTHS="100   100   100"
MARKERS="11    11    11"
PUTATIVE="1     0     0"
FOUNDERS=6
if [ -n "$SET" ]; then
  if [ ! -x "$BIN/sweep_bench" ]; then
    echo "bench/mixing.sh: --data needs $BIN/sweep_bench (a build with -DORMANDEL_BENCH=ON)" >&2
    exit 2
  fi
  "$BIN/sweep_bench" --write-set="$SET:$DATA" > "$DATA/simulation.log"
  # The set's own settings give its genome and cross, its pedigree the founders.
  value() { awk -v k="$1" '$1 == k {$1 = ""; sub(/^ +/, ""); print; exit}' "$2"; }
  CROSS=$(value Type_of_inbred_crosses "$DATA/multAl_in.txt")
  NCHR=$(value Number_Of_Chromosomes "$DATA/multAl_in.txt")
  LENGTHS=$(value __Length_of__Chromosomes "$DATA/multAl_in.txt")
  MARKERS=$(value __Number_of_mrks_per_chr "$DATA/multAl_in.txt")
  FOUNDERS=$(value Number_Of_founder_pParents "$DATA/pedigree.txt")
  PUTATIVE=$(awk -v n="$NCHR" 'BEGIN {s = "1"; for (c = 2; c <= n; ++c) s = s "     0"; print s}')
  rm "$DATA/multAl_in.txt"
else
  cat > "$DATA/simuAl_in.txt" <<SIM
Genome_infomation_file          genome.txt
F1_marker_genotype_file         f1.txt
Progeny_marker_file             markers.txt
Progeny_trait__file             pheno.txt
Pedigree_structure_file         pedigree.txt
Sample_alleles_for_parents?     n
Input_Allele_value_from_file?   n
Input_Allele_conf_from_file?    n
Save_simulaiton_log_files?      n
Random_number_generator_seed    -2021
Residual_phenotypic_variance    0.5
Number_Of__Chromosomes          3
Length_of__Chromosomes        100   100   100
Number_of_mrks_per_chr         11    11    11
Number_of_QTLs_per_chr          1     1     0
Chromo_position_of_QTL         30    65
Number_of_alleles_at_QTL        3     2
Additive_variance_of_QTL      0.3   0.2
SIM
  {
    echo "Type_of_inbred_cross          F2"
    echo "Number_Of_mapping_families    9"
    echo "Number_Of_founder_pParents    6"
    f=0
    for pair in "0 1" "0 2" "0 3" "1 4" "1 5" "2 3" "2 4" "3 5" "4 5"; do
      f=$((f + 1))
      echo "Family_${f}_structures     120   $pair"
    done
  } > "$DATA/pedigree.txt"
  "$BIN/Brackwen" -y "$DATA" > "$DATA/simulation.log"
fi

settings() {
  cat <<SET
genome_File                              genome.txt
f1_marker_File                           f1.txt
DH_marker_File                           markers.txt
DH_trait_File                            pheno.txt
pedigree_File                            pedigree.txt
Type_of_inbred_crosses                   $CROSS
Type_of_MCMC(1_M-H/2_Gibbs_sampling)     1
__if'1'_Chng_rad_of_allele_values        0.1
__if'1'_Max_bound_of_family_means        20
__if'1'_Chng_rad_of_family_means         0.5
__if'1'_Max_bound_of_family_vars         5
__if'1'_Chng_radius_of_family_vars       0.1
QTL_model_(r/f:_random_Vs_fixed)         r
__if'random'_Maximum_QTL_Variance        2
__if'random'_Change_rad_of_QTL_Var       0.1
Variable_QTL_number_(y/n)                y
__if'y'_Prior_type_(p=Pois/u=Unif)       p
__if'Poisson'_Give_Poisson_mean          2
Variable_Allele_number_(y/n)             n
Number_Of_Chromosomes                    $NCHR
__Length_of__Chromosomes               $LENGTHS
__Number_of_mrks_per_chr                $MARKERS
__Putative_QTLs_on_each_chr              $PUTATIVE
__Priors_for_QTL_Position               50
__Priors_for_allele_number               $FOUNDERS
__Priors_for_Additive_variance         0.2
Overdisperse_starting_MCMC(y/n)          y
Single_family_variance_(y/n)             y
Missing_markers_gtypes_(y/n)             n
Save_Markov_chain_values->MixFile(y/n)   y
Save_100th_MCMC_means->MCerrFile(y/n)    n
Type_of_analysis_(e_g___1_1_0)           0  1  0
Number_of_meta_iterations                1
Number_of_burnIn_iterations              $BURN
Number_of_total_iterations               $SWEEPS
Number_Of_iterations_per_Save            10
Change_radius_of_QTL_positions           $RADIUS
Map_resolution_(bin_in_cM)               2
Seed_for_generating_random_numbers       $SEED
SET
}

for mode in specified aided; do
  dir=$OUT/$mode
  rm -rf "$dir" && mkdir -p "$dir"
  cp "$DATA"/{genome.txt,f1.txt,markers.txt,pheno.txt,pedigree.txt} "$dir/"
  settings > "$dir/multAl_in.txt"
  if [ "$mode" = aided ]; then echo "Better_mixing_(y/n)  y" >> "$dir/multAl_in.txt"; fi
  start=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  ( PATH="$BIN:$PATH" "$BIN/ormandel" chains 4 --jobs 1 "$dir" > "$dir/chains.log" 2>&1 ) || true
  end=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  ticks=$(getconf CLK_TCK)
  cpu=$(awk -v a="$start" -v b="$end" -v t="$ticks" 'BEGIN {printf "%.2f", (b - a) / t}')
  echo "$cpu" > "$dir/cpu_seconds"
done

echo "data: $DATA${SET:+ (benchmark set $SET)}; $SWEEPS sweeps per chain after $BURN of burn-in, position radius $RADIUS cM, seed $SEED"
for mode in specified aided; do
  dir=$OUT/$mode
  cpu=$(cat "$dir/cpu_seconds")
  echo
  echo "$mode: 4 chains, $cpu CPU seconds"
  awk -v cpu="$cpu" 'NR == 1 {printf "%-28s %8s %9s %9s %14s\n", "parameter", "R-hat", "ESS bulk", "ESS tail", "bulk ESS/CPU s"; next}
       {e = ($3 == "NA") ? "NA" : sprintf("%.1f", $3 / cpu);
        printf "%-28s %8s %9s %9s %14s\n", $1, $2, $3, $4, e}' "$dir/chains/report/convergence.tsv"
  # Each sampler's report numbers its own regions: say where they are, so
  # that the two tables can be matched.
  if [ -n "$SET" ]; then
    awk -F '\t' 'NR > 1 {printf "region_%s: chromosome %s, mode %s cM, posterior %s\n", $1, $2, $3, $7}' \
      "$dir/chains/report/qtl.tsv"
  fi
  grep -E "^(Converged|Not converged)" "$dir/chains.log" || true
done
