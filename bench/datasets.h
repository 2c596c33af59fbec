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

#include "formats/settings_fixture.h"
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

// The analysis settings of the benchmark as the engine's parameter file: the
// shared test settings with the data set's genome, one putative QTL on each
// of the first nQtl chromosomes, and a short run of the multi-allelic analysis.
inline std::string analysisSettings(const Shape& sh) {
  formats::AnalysisSettings set = testfixture::analysisSettingsRecord();
  set.maxFamMean = 100;
  set.maxFamVar = 10;
  set.qtlNumMean = sh.nQtl;
  set.nChr = sh.nChr;
  set.chrLen.assign(static_cast<std::size_t>(sh.nChr), kChrLen);
  set.nMarkPerChr.assign(static_cast<std::size_t>(sh.nChr), sh.nMark);
  set.nQtlPerChr.assign(static_cast<std::size_t>(sh.nChr), 0);
  set.qDist.clear();
  for (int q = 0; q < sh.nQtl; ++q) {
    set.nQtlPerChr[static_cast<std::size_t>(q)] = 1;
    set.qDist.push_back(static_cast<int>(qtlPos(q)));
  }
  set.nAl.assign(static_cast<std::size_t>(sh.nQtl), 3);
  set.qtlVar.assign(static_cast<std::size_t>(sh.nQtl), 0.09);
  set.overdisperse = 'n';
  set.saveMix = 'n';
  set.nMeta = 1;
  set.nIter = 1000;
  set.radQPos = 10;
  set.seed = 4711;
  std::string text = testfixture::analysisSettingsText(set);
  text.pop_back();  // the data sets end with the seed's line, without the empty line after it
  return text;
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
  for (int q = 0; q < sh.nQtl; ++q) {
    pos += ' ';
    pos += std::to_string(static_cast<int>(qtlPos(q)));
  }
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
