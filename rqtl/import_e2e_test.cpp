// From simulated crosses to found QTL through R/qtl's csv layout: the
// simulator writes a data set with one known QTL, the test writes each family
// as an R/qtl csv file (with missing genotypes and traits), the import turns
// them back into the engine's files with its starting settings, and the
// engine, run as it is but shorter, must place the QTL where it was put.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/e2e/scenario.h"
#include "engine/run/tamsell.h"
#include "formats/tokens.h"
#include "rqtl/engine_files.h"
#include "rqtl/import.h"
#include "simulator/brackwen.h"

namespace rqtl {
namespace {

namespace fs = std::filesystem;

using e2e::readFile;

// Four founders, six F2 families of 80; chromosomes of 120 and 100 cM; one
// QTL of four alleles on chromosome 2 at 63 cM.
void simulate(const fs::path& dir) {
  e2e::Scenario sc;
  sc.qtl = {{2, 63.0, 4, 0.6, {}, {}}};
  e2e::writeSimulation(dir, sc);
  std::istringstream in("y\n");
  std::ostringstream out;
  ASSERT_EQ(simulator::runBrackwen(in, out, dir), 0) << out.str();
}

// Writes family f of the simulated data as an R/qtl csv file: parent 1's
// allele is A, parent 2's is B. Every 17th genotype and every 23rd trait
// value is made missing.
std::string writeCsv(const fs::path& dir, const engine::Pedigree& ped,
                     const engine::GenomeMap& genome, const engine::FamilySource& src, int f) {
  std::string s = "id,weight";
  for (const std::string& name : genome.markName) s.append(",").append(name);
  s += "\n,";
  for (int k = 0; k < genome.nMarkTot; ++k)
    s.append(",").append(std::to_string(genome.markChr[k] + 1));
  s += "\n,";
  for (int k = 0; k < genome.nMarkTot; ++k) s.append(",").append(exactReal(genome.markPos[k]));
  s += "\n";
  const long long start = src.famStart[f];
  for (int i = 0; i < ped.famSize[f]; ++i) {
    s += std::to_string(i + 1) + ",";
    s += (i % 23 == 22) ? "NA" : exactReal(src.traits[start + i]);
    for (int k = 0; k < genome.nMarkTot; ++k) {
      const int f1 = src.f1Code[static_cast<std::size_t>(k) * ped.nFam + f];
      const int g = engine::progenyCode(src, ped, f, k, i);
      const char* code = g % 11 != 0 ? "H" : g % 10 == f1 % 10 ? "B" : "A";
      s += ",";
      s += ((i * 7 + k) % 17 == 0) ? "-" : code;
    }
    s += "\n";
  }
  const fs::path p = dir / ("family" + std::to_string(f + 1) + ".csv");
  std::ofstream(p, std::ios::binary) << s;
  return p.string() + ":" + std::to_string(ped.parent1[f]) + ":" + std::to_string(ped.parent2[f]);
}

// Intensities of the multi-allelic analysis on chromosome k (1-based).
std::vector<double> intensities(const fs::path& dir, int k) {
  std::istringstream lines(readFile(dir / ("qtI100_0" + std::to_string(k) + ".txt")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    int t;
    if (!(f >> t) || t != 1) continue;
    std::vector<double> v;
    double x;
    while (f >> x) v.push_back(x);
    return v;
  }
  return {};
}

TEST(ImportEndToEnd, SimulatedQtlIsFoundAfterTheRoundTripThroughCsv) {
  const fs::path dir =
      fs::temp_directory_path() / ("ormandel_import_e2e_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sim");
  simulate(dir / "sim");

  engine::Pedigree ped;
  ASSERT_TRUE(engine::parsePedigree(readFile(dir / "sim/pedigree.txt"), "pedigree.txt", ped).ok());
  engine::GenomeMap genome;
  genome.nChr = 2;
  genome.nMarkPerChr = {13, 11};
  genome.nMarkTot = 24;
  ASSERT_TRUE(engine::parseGenome(readFile(dir / "sim/genome.txt"), "genome.txt", genome).ok());
  engine::FamilySource src;
  ASSERT_TRUE(engine::parseTraits(readFile(dir / "sim/pheno.txt"), "pheno.txt", ped, src).ok());
  ASSERT_TRUE(engine::parseMarkers(readFile(dir / "sim/f1.txt"), "f1.txt",
                                   readFile(dir / "sim/markers.txt"), "markers.txt", 24, ped, src)
                  .ok());

  ImportRequest req;
  for (int f = 0; f < ped.nFam; ++f) req.families.push_back(writeCsv(dir, ped, genome, src, f));
  req.crossType = crossTypeOf("f2");
  req.trait = "weight";
  req.outDir = dir / "run";
  req.run = RunLengths{1, 200, 2000, 10, 5151};  // shorter than the default, same settings else
  std::vector<std::string> report;
  ASSERT_EQ(runImport(req, report), "");

  std::istringstream in("y\n");
  std::ostringstream out;
  ASSERT_EQ(engine::runTamsell(in, out, req.outDir), 0) << out.str();
  EXPECT_EQ(out.str().find("NOT AGREED"), std::string::npos);
  const std::vector<double> I1 = intensities(req.outDir, 1);
  const std::vector<double> I2 = intensities(req.outDir, 2);
  ASSERT_EQ(I1.size(), 60u);
  ASSERT_EQ(I2.size(), 50u);
  // Posterior number of QTL within 10 cM of 63 cM on chromosome 2, and elsewhere.
  double near = 0.0, far = 0.0;
  for (std::size_t j = 0; j < I2.size(); ++j) {
    const double centre = (j + 0.5) * 2.0;
    (centre >= 53.0 && centre <= 73.0 ? near : far) += I2[j] * 2.0 / 100.0;
  }
  for (double x : I1) far += x * 2.0 / 100.0;
  EXPECT_GT(near, 0.7) << far;
  EXPECT_LT(far, 0.5);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rqtl
