// A simulated data set goes through the analysis engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/run/tamsell.h"
#include "simulator/brackwen.h"
#include "simulator/test_fixtures.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;

// Analysis settings for the simulated genome below, type 0 only.
const char* kAnalysis = R"(genome_File                              genome.txt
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

QTL_model_(r/f:_random_Vs_fixed)         f

Variable_QTL_number_(y/n)                n

Variable_Allele_number_(y/n)             n

Number_Of_Chromosomes                    2
__Length_of__Chromosomes               100    60
__Number_of_mrks_per_chr                11     7
__Putative_QTLs_on_each_chr              1     0
__Priors_for_QTL_Position               50
__Priors_for_allele_number               3
__Priors_for_Additive_variance         0.2

Overdisperse_starting_MCMC(y/n)          n
Single_family_variance_(y/n)             n
Missing_markers_gtypes_(y/n)             n
Save_Markov_chain_values->MixFile(y/n)   n
Save_100th_MCMC_means->MCerrFile(y/n)    n
Type_of_analysis_(e_g___1_1_0)           1  0  0

Number_of_meta_iterations                1
Number_of_burnIn_iterations              20
Number_of_total_iterations               100
Number_Of_iterations_per_Save            2

Change_radius_of_QTL_positions           10
Map_resolution_(bin_in_cM)               2

Seed_for_generating_random_numbers       -5
)";

TEST(BrackwenToEngine, SimulatedDataAreReadWithoutWarningAndAnalysed) {
  const fs::path dir = fs::temp_directory_path() / "brackwen_engine_end_to_end";
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::ParamSpec p;
  p.nChr = "2";
  p.len = {"100", "60"};
  p.marks = {"11", "7"};
  p.qtlCount = {"1", "1"};
  p.qtlPos = {"35", "60"};
  p.nAllele = {"3", "2"};
  p.qtlVar = {"0.3", "0.2"};
  std::ofstream(dir / "simuAl_in.txt") << testing::paramText(p);
  std::ofstream(dir / "pedigree.txt")
      << testing::pedigreeText("F2", 3, {{30, 0, 1}, {25, 1, 2}, {20, 2, 0}});
  std::ofstream(dir / "multAl_in.txt") << kAnalysis;

  std::istringstream simIn("y");
  std::ostringstream simOut;
  ASSERT_EQ(runBrackwen(simIn, simOut, dir), 0) << simOut.str();

  std::istringstream in("y\n");
  std::ostringstream out;
  const int status = engine::runTamsell(in, out, dir);
  const std::string console = out.str();
  EXPECT_EQ(status, 0) << console;
  for (const char* bad : {"CAUTION", "WARNING", "Warning", "not found", "rror"}) {
    EXPECT_EQ(console.find(bad), std::string::npos) << bad << "\n" << console;
  }
  // Every founder differs at every marker, so each family keeps all 18.
  EXPECT_NE(console.find("  ==>Family__0  nMark= 18  nInd_30"), std::string::npos) << console;
  EXPECT_NE(console.find("  ==>Family__2  nMark= 18  nInd_20"), std::string::npos) << console;
  EXPECT_TRUE(fs::exists(dir / "acceptRate.txt"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace simulator
