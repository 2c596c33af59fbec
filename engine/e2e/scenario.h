// Test support: a simulated data set with known QTL, written by the simulator
// and analysed by the engine, both in-process, in one folder. The end-to-end
// tests of the sampler and the report tests build on it. Fixed seeds make
// every run the same.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run/tamsell.h"
#include "simulator/brackwen.h"

namespace e2e {

namespace fs = std::filesystem;

// One simulated QTL. With values given, the allele values and the founders'
// alleles are read by the simulator from files; otherwise it draws them.
struct SimQtl {
  int chr;                     // 1-based
  double pos;                  // cM
  int nAl;                     // number of alleles
  double var;                  // additive variance (unused when values are given)
  std::vector<double> values;  // allele values, or empty
  std::vector<int> alleleOf;   // allele of each founder, with values
};

struct Scenario {
  // Simulation.
  std::vector<double> chrLen{120.0, 100.0};
  std::vector<int> nMark{13, 11};
  std::vector<SimQtl> qtl;
  double residual = 0.4;
  int simSeed = -31;
  const char* cross = "F2";  // cross token of the simulator
  std::vector<std::vector<int>> families{{80, 0, 1}, {80, 0, 2}, {80, 0, 3},
                                         {80, 1, 2}, {80, 1, 3}, {80, 2, 3}};  // size, parents
  int nPar = 4;
  int missingEvery = 0;  // every n-th progeny genotype made missing (0: none)
  // Analysis.
  int crossType = 4;
  int mcmcType = 1;
  std::string types = "0 1 0";   // analysis types 0, 1, 2 switched on
  std::vector<int> putativeChr;  // 1-based; putative QTL start in the middle
  int putativeNAl = 4;
  char singleVar = 'y';
  char varQtlNum = 'y';
  char varAlNum = 'n';
  char alNumPrior = 'p';  // prior of the allele number when it varies: p (mean 3) or u
  char saveMix = 'n';
  int nMeta = 1;
  int burnIn = 200;
  int nIter = 1000;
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

// A fresh temporary folder, unique to this process.
inline fs::path freshDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("ormandel_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The simulator's settings, the pedigree and, for QTL with given values, the
// allele value and configuration files.
inline void writeSimulation(const fs::path& dir, const Scenario& sc) {
  std::vector<int> perChr(sc.chrLen.size(), 0);
  std::vector<double> pos, var;
  std::vector<int> nAl;
  std::string values, conf;
  bool fromFiles = false;
  for (const SimQtl& q : sc.qtl) {
    ++perChr[static_cast<std::size_t>(q.chr - 1)];
    pos.push_back(q.pos);
    nAl.push_back(q.nAl);
    var.push_back(q.var);
    fromFiles = fromFiles || !q.values.empty();
    for (double v : q.values) values += row("Allele", strs(std::vector<double>{v}));
  }
  if (fromFiles) {
    for (int p = 0; p < sc.nPar; ++p) {
      std::vector<int> a;
      for (const SimQtl& q : sc.qtl) a.push_back(q.alleleOf[static_cast<std::size_t>(p)]);
      conf += row("Par_" + std::to_string(p), strs(a));
    }
    writeFile(dir / "alval.txt", values);
    writeFile(dir / "alconf.txt", conf);
  }
  std::string s;
  s += row("Genome_infomation_file", {"genome.txt"});
  s += row("F1_marker_genotype_file", {"f1.txt"});
  s += row("Progeny_marker_file", {"markers.txt"});
  s += row("Progeny_trait__file", {"pheno.txt"});
  s += row("Pedigree_structure_file", {"pedigree.txt"});
  s += row("Sample_alleles_for_parents?", {"n"});
  if (fromFiles) {
    s += row("Input_Allele_value_from_file?", {"y"});
    s += row("__IF'y'=>Allele_value_file:", {"alval.txt"});
    s += row("Input_Allele_conf_from_file?", {"y"});
    s += row("__IF'y'=>Allele_Config_file:", {"alconf.txt"});
  } else {
    s += row("Input_Allele_value_from_file?", {"n"});
    s += row("Input_Allele_conf_from_file?", {"n"});
  }
  s += row("Save_simulaiton_log_files?", {"n"});
  s += row("Random_number_generator_seed", {std::to_string(sc.simSeed)});
  s += row("Residual_phenotypic_variance", strs(std::vector<double>{sc.residual}));
  s += row("Number_Of__Chromosomes", {std::to_string(sc.chrLen.size())});
  s += row("Length_of__Chromosomes", strs(sc.chrLen));
  s += row("Number_of_mrks_per_chr", strs(sc.nMark));
  s += row("Number_of_QTLs_per_chr", strs(perChr));
  s += row("Chromo_position_of_QTL", strs(pos));
  s += row("Number_of_alleles_at_QTL", strs(nAl));
  s += row("Additive_variance_of_QTL", strs(var));
  writeFile(dir / "simuAl_in.txt", s);

  std::string ped;
  ped += row("Type_of_inbred_cross", {sc.cross});
  ped += row("Number_Of_mapping_families", {std::to_string(sc.families.size())});
  ped += row("Number_Of_founder_pParents", {std::to_string(sc.nPar)});
  for (std::size_t f = 0; f < sc.families.size(); ++f)
    ped += row("Family_" + std::to_string(f + 1) + "_structures", strs(sc.families[f]));
  writeFile(dir / "pedigree.txt", ped);
}

// The engine's settings "multAl_in.txt".
inline void writeAnalysis(const fs::path& dir, const Scenario& sc) {
  std::vector<int> perChr(sc.chrLen.size(), 0);
  std::vector<double> pos, var;
  std::vector<int> nAl;
  for (int c : sc.putativeChr) {
    ++perChr[static_cast<std::size_t>(c - 1)];
    pos.push_back(sc.chrLen[static_cast<std::size_t>(c - 1)] * 0.5);
    nAl.push_back(sc.putativeNAl);
    var.push_back(0.3);
  }
  std::string s;
  s += row("genome_File", {"genome.txt"});
  s += row("f1_marker_File", {"f1.txt"});
  s += row("DH_marker_File", {"markers.txt"});
  s += row("DH_trait_File", {"pheno.txt"});
  s += row("pedigree_File", {"pedigree.txt"});
  s += row("Type_of_inbred_crosses", {std::to_string(sc.crossType)});
  s += row("Type_of_MCMC(1_M-H/2_Gibbs_sampling)", {std::to_string(sc.mcmcType)});
  const bool mh = sc.mcmcType == 1;  // the walks' radii and bounds are written only then
  if (mh) {
    s += row("__if'1'_Chng_rad_of_allele_values", {"0.1"});
    s += row("__if'1'_Max_bound_of_family_means", {"20"});
    s += row("__if'1'_Chng_rad_of_family_means", {"0.5"});
    s += row("__if'1'_Max_bound_of_family_vars", {"2"});
    s += row("__if'1'_Chng_radius_of_family_vars", {"0.1"});
  }
  s += row("QTL_model_(r/f:_random_Vs_fixed)", {"r"});
  if (mh) {
    s += row("__if'random'_Maximum_QTL_Variance", {"2"});
    s += row("__if'random'_Change_rad_of_QTL_Var", {"0.1"});
  }
  s += row("Variable_QTL_number_(y/n)", {std::string(1, sc.varQtlNum)});
  if (sc.varQtlNum == 'y') {
    s += row("__if'y'_Prior_type_(p=Pois/u=Unif)", {"p"});
    s += row("__if'Poisson'_Give_Poisson_mean", {"2"});
  }
  s += row("Variable_Allele_number_(y/n)", {std::string(1, sc.varAlNum)});
  if (sc.varAlNum == 'y') {
    s += row("__if'y'_Prior_type_(p=Pois/u=Unif)", {std::string(1, sc.alNumPrior)});
    if (sc.alNumPrior == 'p') s += row("__if'Poisson'_Give_Poisson_mean", {"3"});
  }
  s += row("Number_Of_Chromosomes", {std::to_string(sc.chrLen.size())});
  s += row("__Length_of__Chromosomes", strs(sc.chrLen));
  s += row("__Number_of_mrks_per_chr", strs(sc.nMark));
  s += row("__Putative_QTLs_on_each_chr", strs(perChr));
  s += row("__Priors_for_QTL_Position", strs(pos));
  s += row("__Priors_for_allele_number", strs(nAl));
  s += row("__Priors_for_Additive_variance", strs(var));
  s += row("Overdisperse_starting_MCMC(y/n)", {"n"});
  s += row("Single_family_variance_(y/n)", {std::string(1, sc.singleVar)});
  s += row("Missing_markers_gtypes_(y/n)", {sc.missingEvery > 0 ? "y" : "n"});
  s += row("Save_Markov_chain_values->MixFile(y/n)", {std::string(1, sc.saveMix)});
  s += row("Save_100th_MCMC_means->MCerrFile(y/n)", {"n"});
  s += row("Type_of_analysis_(e_g___1_1_0)", {sc.types});
  s += row("Number_of_meta_iterations", {std::to_string(sc.nMeta)});
  s += row("Number_of_burnIn_iterations", {std::to_string(sc.burnIn)});
  s += row("Number_of_total_iterations", {std::to_string(sc.nIter)});
  s += row("Number_Of_iterations_per_Save", {"10"});
  s += row("Change_radius_of_QTL_positions", {"10"});
  s += row("Map_resolution_(bin_in_cM)", {"2"});
  s += row("Seed_for_generating_random_numbers", {std::to_string(sc.engineSeed)});
  writeFile(dir / "multAl_in.txt", s);
}

// Makes every n-th progeny genotype of the progeny marker file missing (-1).
inline void punchHoles(const fs::path& dir, int n) {
  std::istringstream in(readFile(dir / "markers.txt"));
  std::string out, tok;
  long k = 0;
  while (in >> tok) {
    if (tok.find('M') != std::string::npos) {
      out += "\n" + tok;  // a marker label
    } else {
      out += ++k % n == 0 ? std::string(" -1") : " " + tok;
    }
  }
  writeFile(dir / "markers.txt", out + "\n");
}

// Simulates and analyses in dir. Returns "" when both programs ended with
// status 0, else the failing program's console output; the engine's console
// output goes to *console when asked for.
inline std::string simulateAndAnalyse(const fs::path& dir, const Scenario& sc,
                                      std::string* console = nullptr) {
  writeSimulation(dir, sc);
  std::istringstream simIn("y\n");
  std::ostringstream simOut;
  if (simulator::runBrackwen(simIn, simOut, dir) != 0) return "simulator: " + simOut.str();
  if (sc.missingEvery > 0) punchHoles(dir, sc.missingEvery);
  writeAnalysis(dir, sc);
  std::istringstream in("y\n");
  std::ostringstream out;
  const int status = engine::runTamsell(in, out, dir);
  if (console) *console = out.str();
  if (status != 0) return "engine: " + out.str();
  return {};
}

}  // namespace e2e
