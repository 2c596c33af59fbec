#!/usr/bin/env python3
"""Do the sampler as specified and the sampler with the mixing aids agree?

On a small simulated data set (4 founders, 6 F2 families of 60, 2 chromosomes
of 100 cM, one QTL) on which the specified sampler mixes well enough (position
radius 10 cM), both samplers run N independent chains. For every chain the
report gives its posterior of the number of QTL and its intensity curve; the
two samplers' means are compared bin by bin with the Monte-Carlo error taken
from the spread between chains. The check fails when any difference exceeds
4 standard errors (or 0.02 absolute, for values that hardly vary).

    bench/agreement.py BIN_DIR OUT_DIR [CHAINS [SWEEPS]]

This is a long check (a few minutes), not part of the ordinary test run.
"""
import json
import math
import os
import shutil
import subprocess
import sys

BIN, OUT = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
CHAINS = int(sys.argv[3]) if len(sys.argv) > 3 else 8
SWEEPS = int(sys.argv[4]) if len(sys.argv) > 4 else 20000

SIM = """Genome_infomation_file          genome.txt
F1_marker_genotype_file         f1.txt
Progeny_marker_file             markers.txt
Progeny_trait__file             pheno.txt
Pedigree_structure_file         pedigree.txt
Sample_alleles_for_parents?     n
Input_Allele_value_from_file?   n
Input_Allele_conf_from_file?    n
Save_simulaiton_log_files?      n
Random_number_generator_seed    -77
Residual_phenotypic_variance    0.5
Number_Of__Chromosomes          2
Length_of__Chromosomes        100   100
Number_of_mrks_per_chr         11    11
Number_of_QTLs_per_chr          1     0
Chromo_position_of_QTL         40
Number_of_alleles_at_QTL        2
Additive_variance_of_QTL      0.15
"""
PEDIGREE = "Type_of_inbred_cross          F2\nNumber_Of_mapping_families    6\n" \
    "Number_Of_founder_pParents    4\n" + "".join(
        "Family_%d_structures      60   %d   %d\n" % (k + 1, a, b)
        for k, (a, b) in enumerate([(0, 1), (0, 2), (0, 3), (1, 2), (1, 3), (2, 3)]))


def settings(aided):
    s = """genome_File                              genome.txt
f1_marker_File                           f1.txt
DH_marker_File                           markers.txt
DH_trait_File                            pheno.txt
pedigree_File                            pedigree.txt
Type_of_inbred_crosses                   4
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
__if'Poisson'_Give_Poisson_mean          1
Variable_Allele_number_(y/n)             n
Number_Of_Chromosomes                    2
__Length_of__Chromosomes               100   100
__Number_of_mrks_per_chr                11    11
__Putative_QTLs_on_each_chr              1     0
__Priors_for_QTL_Position               50
__Priors_for_allele_number               4
__Priors_for_Additive_variance         0.2
Overdisperse_starting_MCMC(y/n)          y
Single_family_variance_(y/n)             y
Missing_markers_gtypes_(y/n)             n
Save_Markov_chain_values->MixFile(y/n)   y
Save_100th_MCMC_means->MCerrFile(y/n)    n
Type_of_analysis_(e_g___1_1_0)           0  1  0
Number_of_meta_iterations                1
Number_of_burnIn_iterations              2000
Number_of_total_iterations               %d
Number_Of_iterations_per_Save            10
Change_radius_of_QTL_positions           10
Map_resolution_(bin_in_cM)               10
Seed_for_generating_random_numbers       4711
""" % SWEEPS
    return s + ("Better_mixing_(y/n)  y\n" if aided else "")


def run(cmd, **kw):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def per_chain(folder):
    """[(number posterior by k, intensity bins)] of every chain."""
    out = []
    for k in range(1, CHAINS + 1):
        chain = os.path.join(folder, "chains", "chain_%d" % k)
        rep = os.path.join(chain, "report")
        run([os.path.join(BIN, "ormandel"), "report", chain, "--out", rep])
        post = {}
        with open(os.path.join(rep, "nqtl.tsv")) as f:
            next(f)
            for line in f:
                n, p = line.split("\t")[:2]
                post[int(n)] = 0.0 if p == "NA" else float(p)
        with open(os.path.join(rep, "summary.json")) as f:
            summary = json.load(f)
        bins = [v for c in summary["chromosomes"] for v in c["intensity"]]
        out.append((post, bins))
    return out


def mean_se(values):
    m = sum(values) / len(values)
    var = sum((v - m) ** 2 for v in values) / (len(values) - 1)
    return m, math.sqrt(var / len(values))


def main():
    data = os.path.join(OUT, "data")
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "simuAl_in.txt"), "w") as f:
        f.write(SIM)
    with open(os.path.join(data, "pedigree.txt"), "w") as f:
        f.write(PEDIGREE)
    run([os.path.join(BIN, "Brackwen"), "-y", data])
    result = {}
    for mode in ("specified", "aided"):
        d = os.path.join(OUT, mode)
        os.makedirs(d)
        for name in ("genome.txt", "f1.txt", "markers.txt", "pheno.txt", "pedigree.txt"):
            shutil.copy(os.path.join(data, name), d)
        with open(os.path.join(d, "multAl_in.txt"), "w") as f:
            f.write(settings(mode == "aided"))
        env = dict(os.environ, PATH=BIN + os.pathsep + os.environ.get("PATH", ""))
        run([os.path.join(BIN, "ormandel"), "chains", str(CHAINS), d], env=env)
        result[mode] = per_chain(d)
    bad = 0
    ks = sorted(set(k for mode in result for post, _ in result[mode] for k in post))
    rows = [("n_qtl = %d" % k, [[p.get(k, 0.0) for p, _ in result[m]] for m in result])
            for k in ks]
    nbins = len(result["specified"][0][1])
    rows += [("intensity bin %d" % j, [[b[j] / 100.0 for _, b in result[m]] for m in result])
             for j in range(nbins)]
    print("%-20s %10s %8s %10s %8s %6s" % ("quantity", "specified", "se", "aided", "se", "z"))
    for name, (spec, aided) in rows:
        (ms, ss), (ma, sa) = mean_se(spec), mean_se(aided)
        se = math.sqrt(ss ** 2 + sa ** 2)
        diff = abs(ms - ma)
        z = diff / se if se > 0 else 0.0
        fail = diff > 0.02 and z > 4
        bad += fail
        if max(ms, ma) >= 0.005 or fail:
            print("%-20s %10.4f %8.4f %10.4f %8.4f %6.2f%s" % (name, ms, ss, ma, sa, z,
                                                              "  DIFFERS" if fail else ""))
    print("agree" if bad == 0 else "%d quantities differ" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
