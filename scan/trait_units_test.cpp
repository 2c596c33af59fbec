// A trait imported on another scale or shifted to positive family means
// (the names file records how) leads to the same answers on the trait's own
// scale: the scan's LOD curve does not move, its effects divided by the
// scale are the unchanged import's, and the engine's family mean taken back
// through the names file is the family mean of the original values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/e2e/scenario.h"
#include "formats/importnames.h"
#include "rqtl/import.h"
#include "scan/data.h"
#include "scan/scan.h"

namespace scan {
namespace {

namespace fs = std::filesystem;

// rqtl_bc.csv with `offset` added to every observed trait value.
fs::path offsetCross(const fs::path& dir, double offset) {
  std::ifstream in(fs::path(SCAN_TESTDATA_DIR) / "rqtl_bc.csv");
  std::ostringstream out;
  std::string line;
  for (int row = 0; std::getline(in, line); ++row) {
    const std::size_t comma = line.find(',');
    const std::string first = line.substr(0, comma);
    if (row >= 3 && !first.empty() && first != "-" && first != "NA")
      out << std::stod(first) + offset << line.substr(comma) << "\n";
    else
      out << line << "\n";
  }
  fs::create_directories(dir);
  const fs::path file = dir / "cross.csv";
  std::ofstream(file) << out.str();
  return file;
}

struct Imported {
  ScanData data;
  formats::FolderNames names;
};

Imported importScaled(const std::string& name, double offset, double scale) {
  const fs::path dir = e2e::freshDir("scan_units_" + name);
  rqtl::ImportRequest req;
  req.families = {offsetCross(dir / "src", offset).string() + ":0:1"};
  req.crossType = rqtl::crossTypeOf("bc1");
  req.outDir = dir / "run";
  req.traitScale = scale;
  std::vector<std::string> notes;
  EXPECT_EQ(rqtl::runImport(req, notes), "");
  Imported out;
  EXPECT_EQ(readScanData(req.outDir, out.data), "");
  out.names = formats::folderNames(req.outDir.string());
  fs::remove_all(dir);
  return out;
}

double mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s / static_cast<double>(v.size());
}

TEST(TraitUnits, ShiftedOrScaledTraitsGiveTheSameAnswersInTheTraitsUnits) {
  const Imported plain = importScaled("plain", 0, 1);
  ASSERT_EQ(plain.data.fams.size(), 1u);
  const double plainMean = mean(plain.data.fams[0].y);
  ScanOptions opt;
  opt.stepCM = 5;
  opt.nPerm = 0;
  const ScanResult base = scanData(plain.data, opt);
  ASSERT_FALSE(base.peaks.empty());

  struct Case {
    const char* name;
    double offset;  // added to the csv's trait values (negative: a negative mean)
    double scale;   // the import's --scale
  };
  const Case cases[] = {{"negative", -25, 1}, {"small_units", 0, 1000}, {"both", -25, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Imported im = importScaled(c.name, c.offset, c.scale);
    ASSERT_TRUE(im.names.found) << im.names.problem;
    EXPECT_EQ(im.names.names.scale, c.scale);
    if (c.offset < 0) {
      EXPECT_GT(im.names.names.shift, 0.0);  // shifted to positive means
    }
    const double engineMean = mean(im.data.fams[0].y);
    EXPECT_GT(engineMean, 0.0);
    EXPECT_NEAR(im.names.names.traitValue(engineMean), plainMean + c.offset, 1e-6);

    const ScanResult r = scanData(im.data, opt);
    ASSERT_EQ(r.lod.size(), base.lod.size());
    for (std::size_t j = 0; j < r.lod.size(); ++j) EXPECT_NEAR(r.lod[j], base.lod[j], 1e-6);
    ASSERT_EQ(r.peaks.size(), base.peaks.size());
    for (std::size_t p = 0; p < r.peaks.size(); ++p)
      EXPECT_NEAR(im.names.names.traitEffect(r.peaks[p].effects[0]), base.peaks[p].effects[0],
                  1e-6);
  }
}

}  // namespace
}  // namespace scan
