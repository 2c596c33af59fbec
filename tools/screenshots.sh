#!/usr/bin/env bash
# Renders the front end's main window and dialogs offscreen into docs/*.png.
# Usage: tools/screenshots.sh [build-dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target vellamy_screenshots -j2

# A small working folder, so the dialogs show what they read from it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/pedigree.txt" <<'PED'
Type_of_inbred_cross          F2

Number_Of_mapping_families    2
Number_Of_founder_pParents    4

Family__1_structures      50     0     1
Family__2_structures      50     2     3
PED

# Simulated data and a short analysis, so that the posterior graph and the
# chain viewer have results to show (skipped when the console programs are
# not part of the build).
if cmake --build "$build" --target Brackwen Tamsell -j2; then
  cat > "$work/simuAl_in.txt" <<'SIM'
Genome_infomation_file          genome.txt
F1_marker_genotype_file         f1.txt
Progeny_marker_file             markers.txt
Progeny_trait__file             pheno.txt
Pedigree_structure_file         pedigree.txt

Sample_alleles_for_parents?     y
Input_Allele_value_from_file?   n
Input_Allele_conf_from_file?    n
Save_simulaiton_log_files?      n

Random_number_generator_seed    949043
Residual_phenotypic_variance    0.4

Number_Of__Chromosomes          2
Length_of__Chromosomes        120    90
Number_of_mrks_per_chr         13    10
Number_of_QTLs_per_chr          1     1
Chromo_position_of_QTL         40    60
Number_of_alleles_at_QTL        4     4
Additive_variance_of_QTL      0.4   0.2
SIM
  cat > "$work/multAl_in.txt" <<'ANA'
genome_File                              genome.txt
f1_marker_File                           f1.txt
DH_marker_File                           markers.txt
DH_trait_File                            pheno.txt
pedigree_File                            pedigree.txt

Type_of_inbred_crosses                   4

Type_of_MCMC(1_M-H/2_Gibbs_sampling)     1
__if'1'_Chng_rad_of_allele_values        0.1
__if'1'_Max_bound_of_family_means        20
__if'1'_Chng_rad_of_family_means         0.5
__if'1'_Max_bound_of_family_vars         2
__if'1'_Chng_radius_of_family_vars       0.1

QTL_model_(r/f:_random_Vs_fixed)         r
__if'random'_Maximum_QTL_Variance        2
__if'random'_Change_rad_of_QTL_Var       0.1

Variable_QTL_number_(y/n)                y
__if'y'_Prior_type_(p=Pois/u=Unif)       p
__if'Poisson'_Give_Poisson_mean          2

Variable_Allele_number_(y/n)             n

Number_Of_Chromosomes                    2
__Length_of__Chromosomes               120    90
__Number_of_mrks_per_chr                13    10
__Putative_QTLs_on_each_chr              1     0
__Priors_for_QTL_Position               60
__Priors_for_allele_number               4
__Priors_for_Additive_variance         0.2

Overdisperse_starting_MCMC(y/n)          y
Single_family_variance_(y/n)             y
Missing_markers_gtypes_(y/n)             n
Save_Markov_chain_values->MixFile(y/n)   y
Save_100th_MCMC_means->MCerrFile(y/n)    n
Type_of_analysis_(e_g___1_1_0)           0  1  0

Number_of_meta_iterations                3
Number_of_burnIn_iterations              500
Number_of_total_iterations               5000
Number_Of_iterations_per_Save            10

Change_radius_of_QTL_positions           100
Map_resolution_(bin_in_cM)               2

Seed_for_generating_random_numbers       289186

ANA
  bin=$(cd "$build/bin" && pwd)
  (cd "$work" && printf 'y\ny\ny\n' | "$bin/Brackwen" > /dev/null &&
    printf 'y\ny\ny\n' | "$bin/Tamsell" > /dev/null) ||
    echo "the simulation or the analysis failed; the graphs will be empty" >&2
fi

mkdir -p docs
QT_QPA_PLATFORM=offscreen "$build/bin/vellamy_screenshots" "$PWD/docs" "$work"
