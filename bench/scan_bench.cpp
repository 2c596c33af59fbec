// Speed of the genome scan (`ormandel scan`) on the benchmark data sets:
// building the design (genotype probabilities by the hidden Markov model and
// the per-position cross products), and the permutations, whose cost per
// position and permutation is set against its arithmetic: one multiply-add
// per progeny and stored column (two columns per progeny in the family
// model of an F2, one in the founder model, which adds a founder-sized
// solve per position).
//
// BM_Scan1000 is the whole scan with 1000 permutations of the large set on
// every core, as `ormandel scan --step 1` runs it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <thread>

#include "bench/datasets.h"
#include "scan/permute.h"
#include "scan/scan.h"

namespace {

using namespace benchdata;

// The data of one set, simulated and read once per process.
const scan::ScanData& dataOf(int shape) {
  static std::map<int, std::unique_ptr<scan::ScanData>> cache;
  auto& slot = cache[shape];
  if (!slot) {
    const Shape& sh = kShapes[shape];
    const fs::path dir = fs::temp_directory_path() / ("ormandel_scanbench_" + std::string(sh.name) +
                                                      "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    simulate(sh, dir);
    std::ofstream(dir / "multAl_in.txt") << analysisSettings(sh);
    slot = std::make_unique<scan::ScanData>();
    const std::string err = scan::readScanData(dir, *slot);
    fs::remove_all(dir);
    if (!err.empty()) throw std::runtime_error(err);
  }
  return *slot;
}

scan::Model modelOf(int64_t m) {
  return m == 0 ? scan::Model::family : scan::Model::founder;
}

// Arguments: data set (0 small, 1 medium, 2 large), model (0 family, 1 founder).
void BM_ScanDesign(benchmark::State& state) {
  const scan::ScanData& data = dataOf(static_cast<int>(state.range(0)));
  const std::vector<scan::Position> pos = scan::scanPositions(data.genome, 1.0);
  for (auto _ : state) {
    scan::ScanDesign d = scan::buildDesign(data, pos, modelOf(state.range(1)), 1e-4);
    benchmark::DoNotOptimize(d.x.data());
  }
  state.counters["positions"] = static_cast<double>(pos.size());
  state.counters["progeny"] = scan::totalProgeny(data);
  state.counters["ns_per_position_progeny"] = benchmark::Counter(
      static_cast<double>(pos.size()) * scan::totalProgeny(data),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanDesign)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Eight permutations (one block) on one thread.
void BM_ScanPermutations(benchmark::State& state) {
  const scan::ScanData& data = dataOf(static_cast<int>(state.range(0)));
  const std::vector<scan::Position> pos = scan::scanPositions(data.genome, 1.0);
  const scan::ScanDesign d = scan::buildDesign(data, pos, modelOf(state.range(1)), 1e-4);
  const std::vector<double> yc = scan::centredTraits(data);
  constexpr int kPerm = 8;
  for (auto _ : state) benchmark::DoNotOptimize(scan::permutationMaxima(d, yc, 1, kPerm, 1));
  const double perIter = static_cast<double>(d.nPos) * kPerm;
  state.counters["ns_per_position_perm"] = benchmark::Counter(
      perIter, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["ns_per_multiply_add"] =
      benchmark::Counter(perIter * d.nInd * d.nCols, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanPermutations)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The whole scan of the large set with 1000 permutations on every core.
void BM_Scan1000(benchmark::State& state) {
  const scan::ScanData& data = dataOf(2);
  scan::ScanOptions opt;
  opt.model = modelOf(state.range(0));
  opt.nPerm = 1000;
  const unsigned cores = std::thread::hardware_concurrency();
  opt.jobs = cores > 0 ? static_cast<int>(cores) : 1;
  std::size_t nPos = 0;
  for (auto _ : state) {
    const scan::ScanResult r = scan::scanData(data, opt);
    nPos = r.pos.size();
    benchmark::DoNotOptimize(r.threshold5);
  }
  state.counters["jobs"] = opt.jobs;
  state.counters["ns_per_position_perm"] = benchmark::Counter(
      static_cast<double>(nPos) * opt.nPerm,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Scan1000)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
