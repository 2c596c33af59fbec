// Speed and memory of the marker-file readers on dense maps: the trait, F1
// marker and progeny marker files of a design read and checked, and every
// family's marker table built from them, as the engine does at the start of
// a meta-run.
//
// BM_ReadMarkers/FAMILIES/PROGENY/MARKERS (10 chromosomes of MARKERS markers
// each): bytes_per_second counts the bytes of the three files;
// table_bytes_per_genotype is the families' marker tables (with their indexes
// of missing genotypes) over the progeny
// genotypes of the files (one per progeny and marker); peak_codes_per_genotype
// is the most held at once for the codes while the families are built (the
// source's codes plus the tables built so far), over the same count.
//
// The files are written in the simulator's layout with made-up codes: F1
// codes heterozygous at nine markers in ten, progeny codes "11", "12", "22"
// and one missing ("-1") in fifty.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "formats/datafiles.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr int kChr = 10;

struct Design {
  int nFam;
  int famSize;
  int nMark;  // markers per chromosome
};

// A small deterministic generator for the made-up codes.
struct Lcg {
  std::uint64_t s = 88172645463325252ULL;
  unsigned next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(s >> 33);
  }
};

// Writes pedigree, genome, F1, progeny marker and trait files; returns the
// bytes of the three files the families are read from.
long long writeDesign(const Design& d, const fs::path& dir) {
  Lcg rng;
  std::string ped = "Type_of_inbred_cross F2\nNumber_Of_mapping_families " +
                    std::to_string(d.nFam) + "\nNumber_Of_founder_pParents 10\n";
  for (int f = 0; f < d.nFam; ++f)
    ped += "Family_" + std::to_string(f + 1) + "_structures " + std::to_string(d.famSize) + " " +
           std::to_string(f % 9) + " " + std::to_string(f % 9 + 1) + "\n";
  std::ofstream(dir / "pedigree.txt") << ped;

  std::string genome, f1, prog, traits;
  long long progBytes = 0;
  std::ofstream progFile(dir / "markers.txt");  // written a marker at a time
  long long n = 0;
  for (int c = 0; c < kChr; ++c)
    for (int k = 0; k < d.nMark; ++k, ++n)
      genome += formats::genomeLine(n, c + 1, k + 1, 100.0 * k / d.nMark);
  genome += formats::kGenomeEnd;
  static const char* const kCodes[] = {"11", "12", "22", "12"};
  for (int c = 0; c < kChr; ++c) {
    for (int k = 0; k < d.nMark; ++k) {
      f1 += formats::markerLabel(c, k + 1) + formats::kF1Gap;
      for (int f = 0; f < d.nFam; ++f)
        f1 += std::string(rng.next() % 10 == 0 ? "11" : "12") + formats::kF1Gap;
      f1 += '\n';
      prog += formats::markerLabel(c, k + 1) + " ";
      for (int f = 0; f < d.nFam; ++f) {
        for (int i = 0; i < d.famSize; ++i) {
          const unsigned r = rng.next();
          prog += r % 50 == 0 ? "-1" : kCodes[r % 4];
          prog += ' ';
          if (i % formats::kGenotypesPerLine == formats::kGenotypesPerLine - 1)
            prog += formats::kGenotypeContinuation;
        }
        prog += '\n';
        if (f + 1 < d.nFam) prog += formats::kFamilyIndent;
      }
      progFile << prog;
      progBytes += static_cast<long long>(prog.size());
      prog.clear();
    }
  }
  for (int f = 0; f < d.nFam; ++f) {
    for (int i = 0; i < d.famSize; ++i) {
      traits += formats::traitField(10.0 + (rng.next() % 1000) / 100.0);
      if (i % formats::kTraitsPerLine == formats::kTraitsPerLine - 1) traits += '\n';
    }
    traits += "\n\n";
  }
  std::ofstream(dir / "genome.txt") << genome;
  std::ofstream(dir / "f1.txt") << f1;
  std::ofstream(dir / "pheno.txt") << traits;
  return static_cast<long long>(f1.size() + traits.size()) + progBytes;
}

// Bytes of a family's marker table and its index of missing genotypes.
double tableBytesOf(const FamilyData& fam) {
  return static_cast<double>(fam.geno.cells.capacity()) +
         static_cast<double>(fam.missBits.capacity() * sizeof(std::uint64_t));
}

void BM_ReadMarkers(benchmark::State& state) {
  const Design d{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<int>(state.range(2))};
  const fs::path dir =
      fs::temp_directory_path() / ("ormandel_read_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const long long bytes = writeDesign(d, dir);

  std::string text;
  Pedigree ped;
  formats::readFileText(dir / "pedigree.txt", text);
  if (!parsePedigree(text, "pedigree.txt", ped).ok()) state.SkipWithError("pedigree");
  AnalysisSettings set;
  set.nChr = kChr;
  set.chrLen.assign(kChr, 100.0);
  set.nMarkPerChr.assign(kChr, d.nMark);
  GenomeMap genome;
  setGenomeLayout(set, genome);
  if (!readGenome(dir, "genome.txt", genome).ok()) state.SkipWithError("genome");

  const FamilyFileNames names{"pheno.txt", "markers.txt", "f1.txt"};
  std::vector<FamilyData> fams(ped.nFam);
  double tableBytes = 0.0, peakBytes = 0.0;
  std::ostringstream out;
  for (auto _ : state) {
    for (FamilyData& fam : fams) fam.geno = Table<char>();
    FamilySource src;
    double held = 0.0;
    for (int f = 0; f < ped.nFam; ++f) {
      if (!readFamily(CrossType::F2, genome, ped, f, names, dir, src, fams[f], out).ok()) {
        state.SkipWithError("family");
        break;
      }
      if (f == 0)
        for (const auto& codes : src.progCode) held += static_cast<double>(codes.capacity());
      held += tableBytesOf(fams[f]);
      peakBytes = std::max(peakBytes, held);
      held -= static_cast<double>(src.progCode[f].capacity());
      releaseFamilyCodes(src, f);
    }
    tableBytes = 0.0;
    for (const FamilyData& fam : fams) tableBytes += tableBytesOf(fam);
    out.str("");
  }
  fs::remove_all(dir);
  const double genotypes = static_cast<double>(ped.nFam) * d.famSize * kChr * d.nMark;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.counters["table_bytes_per_genotype"] = tableBytes / genotypes;
  state.counters["peak_codes_per_genotype"] = peakBytes / genotypes;
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
// The large design (45 families of 200) with 50 and 500 markers per
// chromosome, then twice the markers, the progeny and the families.
BENCHMARK(BM_ReadMarkers)
    ->Args({45, 200, 50})
    ->Args({45, 200, 500})
    ->Args({45, 200, 1000})
    ->Args({45, 400, 500})
    ->Args({90, 200, 500})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
