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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/datasets.h"
#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/driver/chaininit.h"
#include "engine/driver/checkpoint.h"
#include "engine/driver/posterior.h"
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

using namespace benchdata;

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

// A block of three levels and two numeric covariates (four effects) on the
// bench's families.
void attachBenchCovariates(Bench& bench, CovariateModel& cov) {
  cov.nCov = 4;
  cov.labels = {"blk:b", "blk:c", "x", "z"};
  for (FamilyData& f : bench.fams) {
    f.covX.assign(f.nInd, 4, 0.0);
    for (int i = 0; i < f.nInd; ++i) {
      f.covX[i][0] = i % 3 == 1 ? 1.0 : 0.0;
      f.covX[i][1] = i % 3 == 2 ? 1.0 : 0.0;
      f.covX[i][2] = (i % 7) - 3.0;
      f.covX[i][3] = (i % 5) * 0.5 - 1.0;
    }
    f.yObs = f.y;
  }
  prepareCovariateModel(cov, bench.fams);
}

// The same sweep with the covariates in the model, their effects drawn every
// sweep.
void BM_SweepCovariates(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  CovariateModel cov;
  attachBenchCovariates(*b, cov);
  Chain ch = b->chain();
  ch.cov = &cov;
  for (int k = 0; k < 50; ++k) runSweep(ch);  // leave the start behind
  double qtl = 0.0;
  for (auto _ : state) {
    runSweep(ch);
    qtl += b->st.nQTL;
  }
  state.SetLabel(sh.name);
  state.counters["nQTL"] = benchmark::Counter(qtl, benchmark::Counter::kAvgIterations);
  state.counters["progeny"] = sh.nFam * sh.famSize;
}
BENCHMARK(BM_SweepCovariates)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The covariate draw alone, after the sweeps of BM_Sweep's warm-up: its
// share of a sweep is the cost of covariates, whatever the QTL the chains
// hold.
void BM_CovariateDraw(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  for (int k = 0; k < 50; ++k) sweep(*b);
  CovariateModel cov;
  attachBenchCovariates(*b, cov);
  Chain ch = b->chain();
  ch.cov = &cov;
  for (auto _ : state) drawCovariates(ch);
  state.SetLabel(sh.name);
  state.counters["nQTL"] = b->st.nQTL;
}
BENCHMARK(BM_CovariateDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The covariate draw when the residual variances have moved since the last
// draw (as after an accepted variance update, and every sweep of the Gibbs
// sampler): the precision matrix and its factor are formed again.
void BM_CovariateDrawNewVariance(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  for (int k = 0; k < 50; ++k) sweep(*b);
  CovariateModel cov;
  attachBenchCovariates(*b, cov);
  Chain ch = b->chain();
  ch.cov = &cov;
  const double allSig = b->st.allSig;
  std::vector<double> famVar;
  for (const FamilyData& f : b->fams) famVar.push_back(f.famVar);
  bool moved = false;
  for (auto _ : state) {
    moved = !moved;
    const double scale = moved ? 1.01 : 1.0;
    b->st.allSig = allSig * scale;
    for (std::size_t k = 0; k < famVar.size(); ++k) b->fams[k].famVar = famVar[k] * scale;
    drawCovariates(ch);
  }
  state.SetLabel(sh.name);
  state.counters["nQTL"] = b->st.nQTL;
}
BENCHMARK(BM_CovariateDrawNewVariance)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One checkpoint of the data set's chain as the engine writes it (state
// encoded, written to a temporary file, flushed to disk, renamed). The
// counter pctPer1000 is its cost as a percentage of 1000 sweeps (the sweep
// time measured here), pctPerMinute as a percentage of a minute of running
// (the chains' default interval).
void BM_Checkpoint(benchmark::State& state) {
  const Shape& sh = kShapes[state.range(0)];
  std::unique_ptr<Bench> b = load(sh);
  for (int k = 0; k < 50; ++k) sweep(*b);
  const auto t0 = std::chrono::steady_clock::now();
  constexpr int kTimed = 20;
  for (int k = 0; k < kTimed; ++k) sweep(*b);
  const double sweepSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kTimed;

  RunCheckpoint cp;
  cp.rng = b->rng;
  cp.rng.messages = nullptr;
  cp.st = b->st;
  resetPosterior(cp.post, b->set, b->genome, b->ped.nPar);
  for (int k = 0; k < 8; ++k) cp.files.push_back({"mix_00M1.txt", 123456});
  const fs::path dir =
      fs::temp_directory_path() / ("ormandel_bench_checkpoint_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  double bytes = 0.0;
  for (auto _ : state) {
    cp.fams.clear();
    for (const FamilyData& f : b->fams) cp.fams.push_back(familyChainState(f));
    const std::string encoded = encodeCheckpoint(cp);
    bytes = static_cast<double>(encoded.size());
    if (!writeCheckpointFile(dir, encoded).empty()) state.SkipWithError("cannot write");
  }
  fs::remove_all(dir);
  state.SetLabel(sh.name);
  state.counters["bytes"] = bytes;
  state.counters["sweep_ms"] = sweepSeconds * 1e3;
  state.counters["pctPer1000"] = benchmark::Counter(
      sweepSeconds * 1000 / 100.0,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["pctPerMinute"] = benchmark::Counter(
      60.0 / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Checkpoint)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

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
