// Test fixture shared by the results tests: the analysis settings of a small
// two-chromosome run, as the result readers see them.
#pragma once

#include <QByteArray>

// Two chromosomes (100 and 60 cM, 16 and 12 markers, one putative QTL on the
// first), nMeta meta-runs of the analysis types given as "0 1 0", 2 cM bins;
// the QTL model letter ('r' random, 'f' fixed effects) as given.
inline QByteArray resultsAnalysisFile(int nMeta, char model, const char* types) {
  return QByteArray(
             "genome_File genome.txt\nf1_marker_File f1.txt\nDH_marker_File markers.txt\n"
             "DH_trait_File pheno.txt\npedigree_File pedigree.txt\n"
             "Type_of_inbred_crosses 4\n"
             "Type_of_MCMC(1_M-H/2_Gibbs_sampling) 1\n"
             "a 0.1\nb 20\nc 0.5\nd 2\ne 0.1\n"
             "QTL_model_(r/f:_random_Vs_fixed) ") +
         model + (model == 'r' ? "\nf 2\ng 0.1\n" : "\n") +
         "Variable_QTL_number_(y/n) y\nh p\ni 2\n"
         "Variable_Allele_number_(y/n) n\n"
         "Number_Of_Chromosomes 2\n__Length_of__Chromosomes 100 60\n"
         "__Number_of_mrks_per_chr 16 12\n__Putative_QTLs_on_each_chr 1 0\n"
         "__Priors_for_QTL_Position 50\n__Priors_for_allele_number 4\n"
         "__Priors_for_Additive_variance 0.2\n"
         "o y\ns y\nm n\nx y\nSave_100th_MCMC_means->MCerrFile(y/n) n\n"
         "Type_of_analysis_(e_g___1_1_0) " +
         types + "\nNumber_of_meta_iterations " + QByteArray::number(nMeta) +
         "\nb 100\nt 10000\nn 10\nr 100\nMap_resolution_(bin_in_cM) 2\nSeed 289186\n";
}
