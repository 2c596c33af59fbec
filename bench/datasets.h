// The simulated data sets of the benchmarks (small, medium, large): F2
// families of founder pairs, written by the simulator into a folder together
// with the analysis settings of a multi-allelic Metropolis-Hastings run.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulator/brackwen.h"

namespace benchdata {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int nPar;
  int nFam;
  int famSize;
  int nChr;
  int nMark;  // markers per chromosome
  int nQtl;
};

inline const Shape kShapes[] = {
    {"small", 4, 4, 50, 2, 11, 2},
    {"medium", 8, 16, 100, 5, 20, 4},
    {"large", 10, 45, 200, 10, 50, 8},
    // A dense map of the large design, for timing the readers in the engine
    // (--write-set only; the sweeps run on the three above).
    {"dense", 10, 45, 200, 10, 500, 8},
};
inline constexpr double kChrLen = 100.0;

inline std::string row(const std::string& label, const std::string& values) {
  std::string s = label;
  s.resize(32, ' ');
  return s + values + "\n";
}

inline std::string list(int n, const std::string& v) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + v;
  return s;
}

// QTL q lies on chromosome q (each data set has at most one per chromosome).
inline double qtlPos(int q) {
  return 30.0 + 7.0 * q;
}

// Founder pairs of the families: every pair in turn, as many as needed.
inline std::vector<std::pair<int, int>> pairs(int nPar, int nFam) {
  std::vector<std::pair<int, int>> r;
  for (int d = 1; d < nPar && static_cast<int>(r.size()) < nFam; ++d)
    for (int a = 0; a + d < nPar && static_cast<int>(r.size()) < nFam; ++a) r.push_back({a, a + d});
  return r;
}

// The analysis settings of the benchmark as the engine's parameter file.
inline std::string analysisSettings(const Shape& sh) {
  auto line = [](const std::string& label, const std::string& value) {
    std::string s = label;
    s.resize(41, ' ');
    return s + value + "\n";
  };
  std::string perChr, pos, nAl, var;
  for (int c = 0; c < sh.nChr; ++c) perChr += c < sh.nQtl ? "     1" : "     0";
  for (int q = 0; q < sh.nQtl; ++q) {
    pos += "    " + std::to_string(static_cast<int>(qtlPos(q)));
    nAl += "     3";
    var += "  0.09";
  }
  std::string s;
  s += line("genome_File", "genome.txt");
  s += line("f1_marker_File", "f1.txt");
  s += line("DH_marker_File", "markers.txt");
  s += line("DH_trait_File", "pheno.txt");
  s += line("pedigree_File", "pedigree.txt");
  s += "\n" + line("Type_of_inbred_crosses", "4");
  s += "\n" + line("Type_of_MCMC(1_M-H/2_Gibbs_sampling)", "1");
  s += line("__if'1'_Chng_rad_of_allele_values", "0.1");
  s += line("__if'1'_Max_bound_of_family_means", "100");
  s += line("__if'1'_Chng_rad_of_family_means", "0.5");
  s += line("__if'1'_Max_bound_of_family_vars", "10");
  s += line("__if'1'_Chng_radius_of_family_vars", "0.1");
  s += "\n" + line("QTL_model_(r/f:_random_Vs_fixed)", "r");
  s += line("__if'random'_Maximum_QTL_Variance", "2");
  s += line("__if'random'_Change_rad_of_QTL_Var", "0.1");
  s += "\n" + line("Variable_QTL_number_(y/n)", "y");
  s += line("__if'y'_Prior_type_(p=Pois/u=Unif)", "p");
  s += line("__if'Poisson'_Give_Poisson_mean", std::to_string(sh.nQtl));
  s += "\n" + line("Variable_Allele_number_(y/n)", "n");
  s += "\n" + line("Number_Of_Chromosomes", std::to_string(sh.nChr));
  std::string len, marks;
  for (int c = 0; c < sh.nChr; ++c) {
    len += "   100";
    marks += "    " + std::to_string(sh.nMark);
  }
  s += "__Length_of__Chromosomes            " + len + "\n";
  s += "__Number_of_mrks_per_chr            " + marks + "\n";
  s += "__Putative_QTLs_on_each_chr         " + perChr + "\n";
  s += "__Priors_for_QTL_Position           " + pos + "\n";
  s += "__Priors_for_allele_number          " + nAl + "\n";
  s += "__Priors_for_Additive_variance      " + var + "\n";
  s += "\n" + line("Overdisperse_starting_MCMC(y/n)", "n");
  s += line("Single_family_variance_(y/n)", "y");
  s += line("Missing_markers_gtypes_(y/n)", "n");
  s += line("Save_Markov_chain_values->MixFile(y/n)", "n");
  s += line("Save_100th_MCMC_means->MCerrFile(y/n)", "n");
  s += line("Type_of_analysis_(e_g___1_1_0)", "0  1  0");
  s += "\n" + line("Number_of_meta_iterations", "1");
  s += line("Number_of_burnIn_iterations", "100");
  s += line("Number_of_total_iterations", "1000");
  s += line("Number_Of_iterations_per_Save", "10");
  s += "\n" + line("Change_radius_of_QTL_positions", "10");
  s += line("Map_resolution_(bin_in_cM)", "2");
  s += "\n" + line("Seed_for_generating_random_numbers", "4711");
  return s;
}

inline void simulate(const Shape& sh, const fs::path& dir) {
  std::string s;
  s += row("Genome_infomation_file", "genome.txt");
  s += row("F1_marker_genotype_file", "f1.txt");
  s += row("Progeny_marker_file", "markers.txt");
  s += row("Progeny_trait__file", "pheno.txt");
  s += row("Pedigree_structure_file", "pedigree.txt");
  s += row("Sample_alleles_for_parents?", "n");
  s += row("Input_Allele_value_from_file?", "n");
  s += row("Input_Allele_conf_from_file?", "n");
  s += row("Save_simulaiton_log_files?", "n");
  s += row("Random_number_generator_seed", "-123");
  s += row("Residual_phenotypic_variance", "0.5");
  s += row("Number_Of__Chromosomes", std::to_string(sh.nChr));
  s += row("Length_of__Chromosomes", list(sh.nChr, "100"));
  s += row("Number_of_mrks_per_chr", list(sh.nChr, std::to_string(sh.nMark)));
  std::string perChr, pos;
  for (int c = 0; c < sh.nChr; ++c) perChr += c < sh.nQtl ? " 1" : " 0";
  for (int q = 0; q < sh.nQtl; ++q) pos += " " + std::to_string(static_cast<int>(qtlPos(q)));
  s += row("Number_of_QTLs_per_chr", perChr);
  s += row("Chromo_position_of_QTL", pos);
  s += row("Number_of_alleles_at_QTL", list(sh.nQtl, "3"));
  s += row("Additive_variance_of_QTL", list(sh.nQtl, "0.1"));
  std::ofstream(dir / "simuAl_in.txt") << s;

  std::string p;
  p += row("Type_of_inbred_cross", "F2");
  p += row("Number_Of_mapping_families", std::to_string(sh.nFam));
  p += row("Number_Of_founder_pParents", std::to_string(sh.nPar));
  int f = 0;
  for (auto [a, b] : pairs(sh.nPar, sh.nFam))
    p += row("Family_" + std::to_string(++f) + "_structures",
             std::to_string(sh.famSize) + " " + std::to_string(a) + " " + std::to_string(b));
  std::ofstream(dir / "pedigree.txt") << p;

  std::istringstream in("y\n");
  std::ostringstream out;
  if (simulator::runBrackwen(in, out, dir) != 0) throw std::runtime_error(out.str());
}

}  // namespace benchdata
