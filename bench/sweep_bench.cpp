// Speed of the sampler on simulated data: one full sweep of the
// multi-allelic analysis (every move of the Metropolis-Hastings schedule,
// the number of QTL sampled) on three data sets; per set, the family
// likelihood per progeny and QTL term and the QTL genotype draw per progeny.
//
// Each data set is written by the simulator into a temporary directory, read
// with the engine's readers and started with the engine's chain start.
//
// `sweep_bench --write-set=NAME:DIR` instead writes data set NAME (small,
// medium, large, or dense: the large design with 500 markers per
// chromosome) with the matching analysis settings (multAl_in.txt) into DIR,
// for timing the engine program itself; bench/compare.sh runs two builds'
// benchmarks side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/driver/chaininit.h"
#include "engine/moves/chain.h"
#include "engine/moves/genodraw.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "engine/moves/ownedchain.h"
#include "engine/moves/sweep.h"
#include "formats/tokens.h"
#include "simulator/brackwen.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct Shape {
  const char* name;
  int nPar;
  int nFam;
  int famSize;
  int nChr;
  int nMark;  // markers per chromosome
  int nQtl;
};

const Shape kShapes[] = {
    {"small", 4, 4, 50, 2, 11, 2},
    {"medium", 8, 16, 100, 5, 20, 4},
    {"large", 10, 45, 200, 10, 50, 8},
    // A dense map of the large design, for timing the readers in the engine
    // (--write-set only; the sweeps run on the three above).
    {"dense", 10, 45, 200, 10, 500, 8},
};
constexpr double kChrLen = 100.0;

std::string row(const std::string& label, const std::string& values) {
  std::string s = label;
  s.resize(32, ' ');
  return s + values + "\n";
}

std::string list(int n, const std::string& v) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " " + v;
  return s;
}

// QTL q lies on chromosome q (each data set has at most one per chromosome).
double qtlPos(int q) {
  return 30.0 + 7.0 * q;
}

// Founder pairs of the families: every pair in turn, as many as needed.
std::vector<std::pair<int, int>> pairs(int nPar, int nFam) {
  std::vector<std::pair<int, int>> r;
  for (int d = 1; d < nPar && static_cast<int>(r.size()) < nFam; ++d)
    for (int a = 0; a + d < nPar && static_cast<int>(r.size()) < nFam; ++a) r.push_back({a, a + d});
  return r;
}

// The analysis settings of the benchmark as the engine's parameter file.
std::string analysisSettings(const Shape& sh) {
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

void simulate(const Shape& sh, const fs::path& dir) {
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

// A chain started on one simulated data set, with the settings of a
// multi-allelic Metropolis-Hastings analysis.
using Bench = OwnedChain;

std::unique_ptr<Bench> load(const Shape& sh) {
  const fs::path dir = fs::temp_directory_path() / ("ormandel_bench_" + std::string(sh.name) + "_" +
                                                    std::to_string(::getpid()));
  fs::create_directories(dir);
  simulate(sh, dir);

  auto b = std::make_unique<Bench>();
  AnalysisSettings& set = b->set;
  set.genomeFile = "genome.txt";
  set.f1MarkerFile = "f1.txt";
  set.progenyMarkerFile = "markers.txt";
  set.traitFile = "pheno.txt";
  set.pedigreeFile = "pedigree.txt";
  set.crossType = CrossType::F2;
  set.mcmcType = McmcType::metropolisHastings;
  set.radAlVal = 0.1;
  set.maxFamMean = 100.0;
  set.radFamMean = 0.5;
  set.maxFamVar = 10.0;
  set.radFamVar = 0.1;
  set.qtlModel = 'r';
  set.maxQtlVar = 2.0;
  set.radQtlVar = 0.1;
  set.varQtlNum = 'y';
  set.qtlNumPrior = 'p';
  set.qtlNumMean = sh.nQtl;
  set.varAlNum = 'n';
  set.nChr = sh.nChr;
  set.chrLen.assign(sh.nChr, kChrLen);
  set.nMarkPerChr.assign(sh.nChr, sh.nMark);
  set.nQtlPerChr.assign(sh.nChr, 0);
  set.nQTL = sh.nQtl;
  for (int q = 0; q < sh.nQtl; ++q) {
    set.nQtlPerChr[q] = 1;
    set.qtlChr.push_back(q);
    set.qDist.push_back(qtlPos(q));
    set.qGenPos.push_back(qtlPos(q) + kChrLen * q);
    set.nAl.push_back(3);
    set.sigQ.push_back(0.3);
  }
  set.overdisperse = 'n';
  set.singleVar = 'y';
  set.missingMarkers = 'n';
  set.aTypeOn = {0, 1, 0};
  set.nMeta = 1;
  set.burnIn = 100;
  set.nIter = 1000;
  set.thin = 10;
  set.radQPos = 10.0;
  set.binRes = 2;
  set.seed = -4711;

  std::string text;
  formats::readFileText(dir / "pedigree.txt", text);
  if (!parsePedigree(text, "pedigree.txt", b->ped).ok()) throw std::runtime_error("pedigree");
  setGenomeLayout(set, b->genome);
  if (!readGenome(dir, "genome.txt", b->genome).ok()) throw std::runtime_error("genome");
  b->fams.resize(b->ped.nFam);
  FamilySource src;
  const FamilyFileNames names{set.traitFile, set.progenyMarkerFile, set.f1MarkerFile};
  for (int f = 0; f < b->ped.nFam; ++f) {
    FamilyData& fam = b->fams[f];
    fam.parent1 = b->ped.parent1[f];
    fam.parent2 = b->ped.parent2[f];
    fam.nMarkPerChr = set.nMarkPerChr;
    if (!readFamily(set.crossType, b->genome, b->ped, f, names, dir, src, fam, b->out).ok())
      throw std::runtime_error("family");
    releaseFamilyCodes(src, f);
    fam.qtlGeno.assign(maxQTL, fam.nInd, 0);
  }
  fs::remove_all(dir);

  b->rng.seed = set.seed;
  b->rng.messages = &b->out;
  initChain(set, kMultiAllelic, b->genome, b->ped, b->fams, b->st, b->rng);
  sizeScratch(b->scratch, b->ped, b->genome, b->fams);
  return b;
}

// One sweep of the multi-allelic Metropolis-Hastings analysis, in the
// driver's schedule.
void sweep(Bench& b) {
  Chain ch = b.chain();
  runSweep(ch);
}

void BM_Sweep(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  for (int k = 0; k < 50; ++k) sweep(*b);  // leave the start behind
  double qtl = 0.0;
  for (auto _ : state) {
    sweep(*b);
    qtl += b->st.nQTL;
  }
  state.SetLabel(sh.name);
  state.counters["nQTL"] = benchmark::Counter(qtl, benchmark::Counter::kAvgIterations);
  state.counters["progeny"] = sh.nFam * sh.famSize;
}
BENCHMARK(BM_Sweep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// famLogLik on the large data set's families with nQTL QTL in the model;
// the counter gives the time per progeny and QTL term.
void BM_FamLogLik(benchmark::State& state) {
  static std::unique_ptr<Bench> b = load(kShapes[2]);
  const int nQTL = static_cast<int>(state.range(0));
  numerics::Rng r;
  r.seed = -5;
  Table<double> parVal(maxQTL, b->ped.nPar, 0.0);
  for (double& v : parVal.cells) v = numerics::normDraw(r);
  long long terms = 0;
  for (FamilyData& f : b->fams) {
    for (int q = 0; q < nQTL; ++q)
      for (int i = 0; i < f.nInd; ++i)
        f.qtlGeno[q][i] = static_cast<int>(3.0 * numerics::unifDraw(r));
    terms += static_cast<long long>(f.nInd) * nQTL;
  }
  for (auto _ : state) {
    double L = 0.0;
    for (const FamilyData& f : b->fams) L += famLogLik(nQTL, 0.5, f, parVal);
    benchmark::DoNotOptimize(L);
  }
  state.counters["per_term"] =
      benchmark::Counter(static_cast<double>(terms), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FamLogLik)->Arg(1)->Arg(4)->Arg(8)->Arg(16);

// The family likelihood of every family of one set's chain, in the state a
// few hundred sweeps leave, evaluated as the moves evaluate several families
// (four side by side); the counter gives the time per progeny and QTL term.
void BM_LikTerm(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  for (int k = 0; k < 300; ++k) sweep(*b);
  long long terms = 0;
  for (const FamilyData& f : b->fams) terms += static_cast<long long>(f.nInd) * b->st.nQTL;
  const int nFam = static_cast<int>(b->fams.size());
  std::vector<double> logL(b->fams.size());
  for (auto _ : state) {
    familyLogLiks(b->st, b->fams, nullptr, nFam, b->st.parVal, logL.data());
    double L = 0.0;
    for (double l : logL) L += l;
    benchmark::DoNotOptimize(L);
  }
  state.SetLabel(sh.name);
  state.counters["nQTL"] = b->st.nQTL;
  state.counters["per_term"] =
      benchmark::Counter(static_cast<double>(terms), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_LikTerm)->DenseRange(0, 2);

// The QTL genotypes of every progeny at every QTL of one set's chain drawn
// afresh from their flanks, as the position and birth moves draw them; the
// counter gives the time per draw.
void BM_GenoDraw(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  for (int k = 0; k < 300; ++k) sweep(*b);
  long long draws = 0;
  for (const FamilyData& f : b->fams) draws += static_cast<long long>(f.nInd) * b->st.nQTL;
  for (auto _ : state) {
    for (FamilyData& f : b->fams)
      for (int q = 0; q < b->st.nQTL; ++q) drawQtlRow(b->set.crossType, f, q, b->st, b->rng);
  }
  state.SetLabel(sh.name);
  state.counters["per_draw"] =
      benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenoDraw)->DenseRange(0, 2);

// Writes data set name with its analysis settings into dir.
int writeSet(const std::string& name, const fs::path& dir) {
  for (const Shape& sh : kShapes) {
    if (name != sh.name) continue;
    fs::create_directories(dir);
    simulate(sh, dir);
    std::ofstream(dir / "multAl_in.txt") << analysisSettings(sh);
    return 0;
  }
  std::cerr << "sweep_bench: no data set " << name << " (small, medium, large, dense)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string opt = "--write-set=";
  if (argc == 2 && std::string(argv[1]).rfind(opt, 0) == 0) {
    const std::string arg = std::string(argv[1]).substr(opt.size());
    const std::size_t colon = arg.find(':');
    if (colon == std::string::npos) {
      std::cerr << "usage: sweep_bench --write-set=NAME:DIR\n";
      return 2;
    }
    return writeSet(arg.substr(0, colon), arg.substr(colon + 1));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
