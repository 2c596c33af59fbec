// The scan against R/qtl on single-family crosses (made by
// testdata/make_reference.R): each cross goes through the R/qtl csv import
// into the engine's files, and the family-model scan of those files must give
// R/qtl's Haley-Knott LOD at every marker and a 5% threshold inside the
// sampling band of R/qtl's permutations.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/e2e/scenario.h"
#include "rqtl/import.h"
#include "scan/data.h"
#include "scan/scan.h"

namespace scan {
namespace {

namespace fs = std::filesystem;

struct Reference {
  double thr5Low = 0, thr5High = 0;   // R/qtl's permutation quantiles 0.95 -+ 3 sd
  std::map<std::string, double> lod;  // LOD at each marker
};

Reference readReference(const std::string& type) {
  std::ifstream in(fs::path(SCAN_TESTDATA_DIR) / ("rqtl_" + type + ".ref"));
  Reference ref;
  std::string key;
  double mid = 0, unused = 0;
  in >> key >> ref.thr5Low >> mid >> ref.thr5High;
  in >> key >> unused >> unused >> unused;
  std::string chr;
  double pos = 0, lod = 0;
  while (in >> key >> chr >> pos >> lod) ref.lod[key] = lod;
  return ref;
}

// The cross imported into a fresh analysis folder and read for the scan.
ScanData importCross(const std::string& type, const std::string& importCross,
                     const std::vector<std::string>& covar = {}) {
  const fs::path dir = e2e::freshDir("scan_rqtl_" + type);
  rqtl::ImportRequest req;
  req.families = {(fs::path(SCAN_TESTDATA_DIR) / ("rqtl_" + type + ".csv")).string() + ":0:1"};
  req.crossType = rqtl::crossTypeOf(importCross);
  req.outDir = dir;
  req.covar = covar;
  std::vector<std::string> notes;
  const std::string err = rqtl::runImport(req, notes);
  EXPECT_EQ(err, "");
  ScanData data;
  EXPECT_EQ(readScanData(dir, data), "");
  fs::remove_all(dir);
  return data;
}

struct Case {
  const char* rqtlType;     // R/qtl's class of the cross
  const char* importCross;  // the importer's name of it
};

const Case kCases[] = {{"bc", "bc1"}, {"f2", "f2"}, {"dh", "dh"}, {"riself", "ril"}};

TEST(ScanAgainstRqtl, LodAtEveryMarkerAndThresholdOfEachCrossType) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rqtlType);
    const Reference ref = readReference(c.rqtlType);
    const ScanData data = importCross(c.rqtlType, c.importCross);
    ASSERT_EQ(data.fams.size(), 1u);
    EXPECT_EQ(data.fams[0].y.size(), 88u);  // two of 90 traits missing

    ScanOptions opt;
    opt.stepCM = 0;
    opt.nPerm = 1000;
    opt.jobs = 2;
    const ScanResult r = scanData(data, opt);
    ASSERT_EQ(r.lod.size(), ref.lod.size());
    for (std::size_t j = 0; j < r.lod.size(); ++j) {
      SCOPED_TRACE(r.markerName[j]);
      ASSERT_EQ(ref.lod.count(r.markerName[j]), 1u);
      EXPECT_NEAR(r.lod[j], ref.lod.at(r.markerName[j]), 1e-4);
    }
    EXPECT_GE(r.threshold5, ref.thr5Low);
    EXPECT_LE(r.threshold5, ref.thr5High);
  }
}

// Additive covariates (a numeric one with missing values, a categorical
// one) against scanone(..., addcovar =): progeny with a missing covariate
// are left out, the covariates stay in the null model, and permuting them
// with the traits gives R/qtl's thresholds.
TEST(ScanAgainstRqtl, AdditiveCovariatesAsAddcovar) {
  const Reference ref = readReference("covar");
  const ScanData data = importCross("covar", "f2", {"weight", "sex"});
  ASSERT_EQ(data.fams.size(), 1u);
  EXPECT_EQ(data.covLabels, (std::vector<std::string>{"weight", "sex:f"}));
  EXPECT_EQ(data.fams[0].y.size(), 95u);  // 100 less two missing traits, three missing weights
  EXPECT_EQ(data.nLeftOut, 3);

  ScanOptions opt;
  opt.stepCM = 0;
  opt.nPerm = 1000;
  opt.jobs = 2;
  const ScanResult r = scanData(data, opt);
  ASSERT_EQ(r.lod.size(), ref.lod.size());
  for (std::size_t j = 0; j < r.lod.size(); ++j) {
    SCOPED_TRACE(r.markerName[j]);
    EXPECT_NEAR(r.lod[j], ref.lod.at(r.markerName[j]), 1e-4);
  }
  EXPECT_GE(r.threshold5, ref.thr5Low);
  EXPECT_LE(r.threshold5, ref.thr5High);
}

}  // namespace
}  // namespace scan
