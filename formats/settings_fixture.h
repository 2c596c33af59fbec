// Settings text shared by the tests of every program that reads the analysis
// parameter file.
#pragma once

#include <sstream>
#include <string>

#include "formats/analysis_settings.h"
#include "formats/tokens.h"

namespace testfixture {

// A parameter file as the front end writes it: Metropolis-Hastings, random
// effects, a Poisson number of QTL, fixed allele numbers, two chromosomes.
inline const std::string kAnalysisSettings = R"(genome_File                              genome.txt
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
__Length_of__Chromosomes               150   120
__Number_of_mrks_per_chr                16    12
__Putative_QTLs_on_each_chr              1     1
__Priors_for_QTL_Position               50  75.5
__Priors_for_allele_number               4     4
__Priors_for_Additive_variance         0.2   0.1

Overdisperse_starting_MCMC(y/n)          y
Single_family_variance_(y/n)             y
Missing_markers_gtypes_(y/n)             n
Save_Markov_chain_values->MixFile(y/n)   y
Save_100th_MCMC_means->MCerrFile(y/n)    n
Type_of_analysis_(e_g___1_1_0)           0  1  0

Number_of_meta_iterations                10
Number_of_burnIn_iterations              100
Number_of_total_iterations               10000
Number_Of_iterations_per_Save            10

Change_radius_of_QTL_positions           100
Map_resolution_(bin_in_cM)               2

Seed_for_generating_random_numbers       289186

)";

// The fixture's settings as the record the reader makes of them. A test that
// needs values of its own changes the record and writes it with
// analysisSettingsText, so that the file keeps the writer's layout.
inline formats::AnalysisSettings analysisSettingsRecord() {
  formats::TokenReader tok(formats::kSettingsFile, kAnalysisSettings);
  formats::AnalysisSettings set;
  std::ostringstream out;
  const bool read = formats::readSettingsHead(tok, set, out).ok() &&
                    formats::readSettingsBody(tok, set).ok() && formats::readSeed(tok, set).ok();
  if (!read) set = formats::AnalysisSettings{};  // never: the fixture text is valid
  return set;
}

// The parameter file of a record, as the front end writes it.
inline std::string analysisSettingsText(const formats::AnalysisSettings& set) {
  return formats::settingsText(set, formats::SettingsFileKind::run);
}

}  // namespace testfixture
