// The sampler finds simulated QTL: the simulator writes a data set with known
// QTL, the engine analyses it in the same directory, and the posterior QTL
// intensity of the result files must peak where the QTL were put. Fixed
// seeds make every run the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run/tamsell.h"
#include "simulator/brackwen.h"

namespace {

namespace fs = std::filesystem;

struct SimQtl {
  int chr;     // 1-based
  double pos;  // cM
  int nAl;
  double var;
};

const std::vector<std::vector<int>> kFamilies{{80, 0, 1}, {80, 0, 2}, {80, 0, 3},
                                              {80, 1, 2}, {80, 1, 3}, {80, 2, 3}};

struct Scenario {
  // Simulation.
  std::vector<double> chrLen{120.0, 100.0};
  std::vector<int> nMark{13, 11};
  std::vector<SimQtl> qtl;
  double residual = 0.4;
  int simSeed = -31;
  const char* cross = "F2";                            // cross token of the simulator
  std::vector<std::vector<int>> families = kFamilies;  // size, parent1, parent2
  int nPar = 4;
  int missingEvery = 0;  // every n-th progeny genotype made missing (0: none)
  // Analysis.
  int crossType = 4;
  int mcmcType = 1;
  int aType = 1;
  std::vector<int> putativeChr;  // 1-based; putative QTL start in the middle
  int putativeNAl = 4;
  char singleVar = 'y';
  char varQtlNum = 'y';
  char varAlNum = 'n';
  int burnIn = 200;
  int nIter = 1000;
  int engineSeed = 5151;
};

std::string row(const std::string& label, const std::vector<std::string>& values) {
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

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeSimulation(const fs::path& dir, const Scenario& sc) {
  std::vector<int> perChr(sc.chrLen.size(), 0);
  std::vector<double> pos, var;
  std::vector<int> nAl;
  for (const SimQtl& q : sc.qtl) {
    ++perChr[q.chr - 1];
    pos.push_back(q.pos);
    nAl.push_back(q.nAl);
    var.push_back(q.var);
  }
  std::string s;
  s += row("Genome_infomation_file", {"genome.txt"});
  s += row("F1_marker_genotype_file", {"f1.txt"});
  s += row("Progeny_marker_file", {"markers.txt"});
  s += row("Progeny_trait__file", {"pheno.txt"});
  s += row("Pedigree_structure_file", {"pedigree.txt"});
  s += row("Sample_alleles_for_parents?", {"n"});
  s += row("Input_Allele_value_from_file?", {"n"});
  s += row("Input_Allele_conf_from_file?", {"n"});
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
  s += row("Type_of_inbred_cross", {sc.cross});
  writeFile(dir / "simuAl_in.txt", s);

  std::string ped;
  ped += row("Type_of_inbred_cross", {sc.cross});
  ped += row("Number_Of_mapping_families", {std::to_string(sc.families.size())});
  ped += row("Number_Of_founder_pParents", {std::to_string(sc.nPar)});
  for (std::size_t f = 0; f < sc.families.size(); ++f)
    ped += row("Family_" + std::to_string(f + 1) + "_structures", strs(sc.families[f]));
  writeFile(dir / "pedigree.txt", ped);
}

void writeAnalysis(const fs::path& dir, const Scenario& sc) {
  const int nChr = static_cast<int>(sc.chrLen.size());
  std::vector<int> perChr(nChr, 0);
  std::vector<double> pos, var;
  std::vector<int> nAl;
  for (int c : sc.putativeChr) {
    ++perChr[c - 1];
    pos.push_back(sc.chrLen[c - 1] * 0.5);
    nAl.push_back(sc.putativeNAl);
    var.push_back(0.3);
  }
  std::vector<int> types{0, 0, 0};
  types[sc.aType] = 1;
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
    s += row("__if'y'_Prior_type_(p=Pois/u=Unif)", {"p"});
    s += row("__if'Poisson'_Give_Poisson_mean", {"3"});
  }
  s += row("Number_Of_Chromosomes", {std::to_string(nChr)});
  s += row("__Length_of__Chromosomes", strs(sc.chrLen));
  s += row("__Number_of_mrks_per_chr", strs(sc.nMark));
  s += row("__Putative_QTLs_on_each_chr", strs(perChr));
  s += row("__Priors_for_QTL_Position", strs(pos));
  s += row("__Priors_for_allele_number", strs(nAl));
  s += row("__Priors_for_Additive_variance", strs(var));
  s += row("Overdisperse_starting_MCMC(y/n)", {"n"});
  s += row("Single_family_variance_(y/n)", {std::string(1, sc.singleVar)});
  s += row("Missing_markers_gtypes_(y/n)", {sc.missingEvery > 0 ? "y" : "n"});
  s += row("Save_Markov_chain_values->MixFile(y/n)", {"n"});
  s += row("Save_100th_MCMC_means->MCerrFile(y/n)", {"n"});
  s += row("Type_of_analysis_(e_g___1_1_0)", strs(types));
  s += row("Number_of_meta_iterations", {"1"});
  s += row("Number_of_burnIn_iterations", {std::to_string(sc.burnIn)});
  s += row("Number_of_total_iterations", {std::to_string(sc.nIter)});
  s += row("Number_Of_iterations_per_Save", {"10"});
  s += row("Change_radius_of_QTL_positions", {"10"});
  s += row("Map_resolution_(bin_in_cM)", {"2"});
  s += row("Seed_for_generating_random_numbers", {std::to_string(sc.engineSeed)});
  writeFile(dir / "multAl_in.txt", s);
}

// Makes every n-th progeny genotype of the progeny marker file missing (-1).
void punchHoles(const fs::path& dir, int n) {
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

// The intensities of the analysis line of chromosome k's intensity file.
std::vector<double> intensities(const fs::path& dir, int k, int aType) {
  std::ostringstream name;
  name << "qtI100_" << k / 10 << k % 10 << ".txt";
  std::istringstream lines(readFile(dir / name.str()));
  std::string line;
  std::getline(lines, line);  // header
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    int t;
    if (!(f >> t) || t != aType) continue;
    std::vector<double> v;
    double x;
    while (f >> x) v.push_back(x);
    return v;
  }
  return {};
}

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("ormandel_recovery_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Simulates, analyses, and returns the engine's console output.
  std::string run(const Scenario& sc) {
    writeSimulation(dir_, sc);
    std::istringstream simIn("y\n");
    std::ostringstream simOut;
    EXPECT_EQ(simulator::runBrackwen(simIn, simOut, dir_), 0) << simOut.str();
    if (sc.missingEvery > 0) punchHoles(dir_, sc.missingEvery);
    writeAnalysis(dir_, sc);
    std::istringstream in("y\n");
    std::ostringstream out;
    EXPECT_EQ(engine::runTamsell(in, out, dir_), 0) << out.str();
    return out.str();
  }

  fs::path dir_;
};

// Posterior expected number of QTL in the bins within 10 cM of pos.
double massNear(const std::vector<double>& I, double pos, int binRes) {
  double m = 0.0;
  for (std::size_t j = 0; j < I.size(); ++j) {
    const double centre = (j + 0.5) * binRes;
    if (centre >= pos - 10.0 && centre <= pos + 10.0) m += I[j] * binRes / 100.0;
  }
  return m;
}

TEST_F(Recovery, OneStrongQtlPeaksWithinTenCentimorgans) {
  // One QTL of four alleles explaining about 60% of the variance; the chain
  // starts with its single putative QTL on the other chromosome.
  Scenario sc;
  sc.qtl = {{1, 37.0, 4, 0.6}};
  sc.putativeChr = {2};
  const std::string console = run(sc);
  EXPECT_EQ(console.find("NOT AGREED"), std::string::npos);
  const std::vector<double> I1 = intensities(dir_, 1, 1);
  const std::vector<double> I2 = intensities(dir_, 2, 1);
  ASSERT_EQ(I1.size(), 60u);
  ASSERT_EQ(I2.size(), 50u);
  int best = 0;
  for (int j = 1; j < 60; ++j)
    if (I1[j] > I1[best]) best = j;
  for (double x : I2) EXPECT_LE(x, I1[best]);
  EXPECT_NEAR((best + 0.5) * 2.0, 37.0, 10.0);
  EXPECT_GT(massNear(I1, 37.0, 2), 0.8);
}

TEST_F(Recovery, TwoQtlOnDifferentChromosomesBothShow) {
  // Two QTL on chromosomes 1 and 3, none on chromosome 2. Metropolis-Hastings
  // starts from one putative QTL on the empty chromosome and must find both
  // by births and moves; the Gibbs sampler starts from one putative QTL in
  // the middle of each QTL's chromosome, 12 and 15 cM away.
  struct Case {
    const char* name;
    int mcmcType;
    std::vector<int> putativeChr;
  };
  const Case cases[] = {{"Metropolis-Hastings", 1, {2}}, {"Gibbs", 2, {1, 3}}};
  for (const Case& c : cases) {
    Scenario sc;
    sc.chrLen = {100.0, 100.0, 80.0};
    sc.nMark = {11, 11, 9};
    sc.qtl = {{1, 62.0, 3, 0.4}, {3, 25.0, 4, 0.4}};
    sc.simSeed = -77;
    sc.mcmcType = c.mcmcType;
    sc.aType = 2;
    sc.putativeChr = c.putativeChr;
    sc.engineSeed = 4242;
    const std::string console = run(sc);
    EXPECT_EQ(console.find("NOT AGREED"), std::string::npos) << c.name;
    const std::vector<double> I1 = intensities(dir_, 1, 2);
    const std::vector<double> I2 = intensities(dir_, 2, 2);
    const std::vector<double> I3 = intensities(dir_, 3, 2);
    EXPECT_GT(massNear(I1, 62.0, 2), 0.5) << c.name;
    EXPECT_GT(massNear(I3, 25.0, 2), 0.5) << c.name;
    double empty = 0.0;
    for (double x : I2) empty += x * 2.0 / 100.0;
    EXPECT_LT(empty, 0.5) << c.name;
  }
}

TEST_F(Recovery, CachedLikelihoodsHoldForEveryCrossTypeAndSampler) {
  // Short chains on simulated data with missing marker genotypes; the
  // closing check of the QTL-number move must never complain.
  struct Case {
    const char* cross;
    int crossType;
    int mcmcType;
    char singleVar;
    char varQtlNum;
    char varAlNum;
  };
  const Case cases[] = {
      {"DHL", 1, 1, 'y', 'y', 'n'}, {"BC1", 2, 2, 'n', 'y', 'n'}, {"BC2", 3, 1, 'n', 'n', 'y'},
      {"F2", 4, 2, 'y', 'n', 'y'},  {"F2", 4, 1, 'n', 'n', 'n'},
  };
  for (const Case& c : cases) {
    Scenario sc;
    sc.qtl = {{1, 37.0, 3, 0.3}};
    sc.families = {{40, 0, 1}, {40, 1, 2}, {40, 2, 3}, {40, 3, 0}};
    sc.cross = c.cross;
    sc.crossType = c.crossType;
    sc.mcmcType = c.mcmcType;
    sc.singleVar = c.singleVar;
    sc.varQtlNum = c.varQtlNum;
    sc.varAlNum = c.varAlNum;
    sc.missingEvery = 9;
    sc.putativeChr = {1, 2};
    sc.putativeNAl = 3;
    sc.burnIn = 100;
    sc.nIter = 200;
    const std::string console = run(sc);
    EXPECT_EQ(console.find("NOT AGREED"), std::string::npos) << c.cross << " " << c.mcmcType;
    EXPECT_EQ(console.find("Warning"), std::string::npos) << c.cross << " " << c.mcmcType;
    EXPECT_FALSE(intensities(dir_, 1, 1).empty()) << c.cross << " " << c.mcmcType;
  }
}

}  // namespace
