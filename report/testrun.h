// Test helper: simulates a data set with the simulator (allele values and
// configuration given) and analyses it with the engine, both in-process, in a
// fresh temporary folder. Fixed seeds make every run the same.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run/tamsell.h"
#include "simulator/brackwen.h"

namespace report::testing {

namespace fs = std::filesystem;

struct TrueQtl {
  int chr;                     // 1-based
  double pos;                  // cM
  std::vector<double> values;  // allele values
  std::vector<int> alleleOf;   // allele of each founder
};

struct RunSetup {
  std::vector<double> chrLen{100.0, 100.0};
  std::vector<int> nMark{11, 11};
  std::vector<TrueQtl> qtl;
  int nPar = 4;
  std::vector<std::vector<int>> families{{80, 0, 1}, {80, 0, 2}, {80, 0, 3},
                                         {80, 1, 2}, {80, 1, 3}, {80, 2, 3}};  // size, parents
  double residual = 0.4;
  int simSeed = -31;
  // Analysis.
  std::string types = "0 1 0";  // analysis types 0, 1, 2 switched on
  char varQtlNum = 'n';
  char varAlNum = 'y';
  int putativeNAl = 4;  // one putative QTL mid-chromosome on every chromosome
  char saveMix = 'y';
  int nMeta = 2;
  int burnIn = 200;
  int nIter = 2000;
  int engineSeed = 5151;
};

inline std::string row(const std::string& label, const std::vector<std::string>& values) {
  std::string s = label;
  s.resize(40, ' ');
  for (const std::string& v : values) s += " " + v;
  return s + "\n";
}

template <class T>
std::vector<std::string> strs(const std::vector<T>& v) {
  std::vector<std::string> r;
  for (const T& x : v) {
    std::ostringstream o;
    o << x;
    r.push_back(o.str());
  }
  return r;
}

inline void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void writeSimulation(const fs::path& dir, const RunSetup& rs) {
  std::vector<int> perChr(rs.chrLen.size(), 0);
  std::vector<double> pos, var;
  std::vector<int> nAl;
  std::string values, conf;
  for (const TrueQtl& q : rs.qtl) {
    ++perChr[static_cast<std::size_t>(q.chr - 1)];
    pos.push_back(q.pos);
    nAl.push_back(static_cast<int>(q.values.size()));
    var.push_back(0.3);  // not used: the values come from the file
    for (double v : q.values) values += row("Allele", strs(std::vector<double>{v}));
  }
  for (int p = 0; p < rs.nPar; ++p) {
    std::vector<int> a;
    for (const TrueQtl& q : rs.qtl) a.push_back(q.alleleOf[static_cast<std::size_t>(p)]);
    conf += row("Par_" + std::to_string(p), strs(a));
  }
  writeFile(dir / "alval.txt", values);
  writeFile(dir / "alconf.txt", conf);
  std::string s;
  s += row("Genome_infomation_file", {"genome.txt"});
  s += row("F1_marker_genotype_file", {"f1.txt"});
  s += row("Progeny_marker_file", {"markers.txt"});
  s += row("Progeny_trait__file", {"pheno.txt"});
  s += row("Pedigree_structure_file", {"pedigree.txt"});
  s += row("Sample_alleles_for_parents?", {"n"});
  s += row("Input_Allele_value_from_file?", {"y"});
  s += row("__IF'y'=>Allele_value_file:", {"alval.txt"});
  s += row("Input_Allele_conf_from_file?", {"y"});
  s += row("__IF'y'=>Allele_Config_file:", {"alconf.txt"});
  s += row("Save_simulaiton_log_files?", {"n"});
  s += row("Random_number_generator_seed", {std::to_string(rs.simSeed)});
  s += row("Residual_phenotypic_variance", strs(std::vector<double>{rs.residual}));
  s += row("Number_Of__Chromosomes", {std::to_string(rs.chrLen.size())});
  s += row("Length_of__Chromosomes", strs(rs.chrLen));
  s += row("Number_of_mrks_per_chr", strs(rs.nMark));
  s += row("Number_of_QTLs_per_chr", strs(perChr));
  s += row("Chromo_position_of_QTL", strs(pos));
  s += row("Number_of_alleles_at_QTL", strs(nAl));
  s += row("Additive_variance_of_QTL", strs(var));
  s += row("Type_of_inbred_cross", {"F2"});
  writeFile(dir / "simuAl_in.txt", s);

  std::string ped;
  ped += row("Type_of_inbred_cross", {"F2"});
  ped += row("Number_Of_mapping_families", {std::to_string(rs.families.size())});
  ped += row("Number_Of_founder_pParents", {std::to_string(rs.nPar)});
  for (std::size_t f = 0; f < rs.families.size(); ++f)
    ped += row("Family_" + std::to_string(f + 1) + "_structures", strs(rs.families[f]));
  writeFile(dir / "pedigree.txt", ped);
}

inline void writeAnalysis(const fs::path& dir, const RunSetup& rs) {
  const std::size_t nChr = rs.chrLen.size();
  std::vector<double> pos, var;
  std::vector<int> nAl, perChr(nChr, 1);
  for (double len : rs.chrLen) {
    pos.push_back(len * 0.5);
    nAl.push_back(rs.putativeNAl);
    var.push_back(0.3);
  }
  std::string s;
  s += row("genome_File", {"genome.txt"});
  s += row("f1_marker_File", {"f1.txt"});
  s += row("DH_marker_File", {"markers.txt"});
  s += row("DH_trait_File", {"pheno.txt"});
  s += row("pedigree_File", {"pedigree.txt"});
  s += row("Type_of_inbred_crosses", {"4"});
  s += row("Type_of_MCMC(1_M-H/2_Gibbs_sampling)", {"1"});
  s += row("__if'1'_Chng_rad_of_allele_values", {"0.1"});
  s += row("__if'1'_Max_bound_of_family_means", {"20"});
  s += row("__if'1'_Chng_rad_of_family_means", {"0.5"});
  s += row("__if'1'_Max_bound_of_family_vars", {"2"});
  s += row("__if'1'_Chng_radius_of_family_vars", {"0.1"});
  s += row("QTL_model_(r/f:_random_Vs_fixed)", {"r"});
  s += row("__if'random'_Maximum_QTL_Variance", {"2"});
  s += row("__if'random'_Change_rad_of_QTL_Var", {"0.1"});
  s += row("Variable_QTL_number_(y/n)", {std::string(1, rs.varQtlNum)});
  if (rs.varQtlNum == 'y') {
    s += row("__if'y'_Prior_type_(p=Pois/u=Unif)", {"p"});
    s += row("__if'Poisson'_Give_Poisson_mean", {"2"});
  }
  s += row("Variable_Allele_number_(y/n)", {std::string(1, rs.varAlNum)});
  if (rs.varAlNum == 'y') s += row("__if'y'_Prior_type_(p=Pois/u=Unif)", {"u"});
  s += row("Number_Of_Chromosomes", {std::to_string(nChr)});
  s += row("__Length_of__Chromosomes", strs(rs.chrLen));
  s += row("__Number_of_mrks_per_chr", strs(rs.nMark));
  s += row("__Putative_QTLs_on_each_chr", strs(perChr));
  s += row("__Priors_for_QTL_Position", strs(pos));
  s += row("__Priors_for_allele_number", strs(nAl));
  s += row("__Priors_for_Additive_variance", strs(var));
  s += row("Overdisperse_starting_MCMC(y/n)", {"n"});
  s += row("Single_family_variance_(y/n)", {"y"});
  s += row("Missing_markers_gtypes_(y/n)", {"n"});
  s += row("Save_Markov_chain_values->MixFile(y/n)", {std::string(1, rs.saveMix)});
  s += row("Save_100th_MCMC_means->MCerrFile(y/n)", {"n"});
  s += row("Type_of_analysis_(e_g___1_1_0)", {rs.types});
  s += row("Number_of_meta_iterations", {std::to_string(rs.nMeta)});
  s += row("Number_of_burnIn_iterations", {std::to_string(rs.burnIn)});
  s += row("Number_of_total_iterations", {std::to_string(rs.nIter)});
  s += row("Number_Of_iterations_per_Save", {"10"});
  s += row("Change_radius_of_QTL_positions", {"10"});
  s += row("Map_resolution_(bin_in_cM)", {"2"});
  s += row("Seed_for_generating_random_numbers", {std::to_string(rs.engineSeed)});
  writeFile(dir / "multAl_in.txt", s);
}

// A fresh temporary folder named after the running test.
inline fs::path freshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("ormandel_report_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Simulates and analyses in dir; returns the console output of both programs
// (empty strings when they ended with status 0 and nothing to show).
inline std::string simulateAndAnalyse(const fs::path& dir, const RunSetup& rs) {
  writeSimulation(dir, rs);
  std::istringstream simIn("y\n");
  std::ostringstream simOut;
  if (simulator::runBrackwen(simIn, simOut, dir) != 0) return "simulator: " + simOut.str();
  writeAnalysis(dir, rs);
  std::istringstream in("y\n");
  std::ostringstream out;
  if (engine::runTamsell(in, out, dir) != 0) return "engine: " + out.str();
  return {};
}

}  // namespace report::testing
