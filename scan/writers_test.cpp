// The scan's files from a hand-made result: columns of each model, numbers
// as written, thresholds absent without permutations.
#include "scan/writers.h"

#include <gtest/gtest.h>

namespace scan {
namespace {

// Two positions on one 10 cM chromosome, the second with no marker ("-"), and one peak there at
// LOD 3.25 with support from 0 to 10/3 cM. The founder effects at the first position include -1e-7
// to test the sign handling; the family effects end with NaN in family 2's dominance slot.
// Thresholds are set only when nPerm > 0.
ScanResult tiny(Model model, CrossType cross, int nPerm) {
  ScanResult r;
  r.options.model = model;
  r.options.nPerm = nPerm;
  r.crossType = cross;
  r.nFam = 2;
  r.nPar = 3;
  r.nInd = 40;
  r.chrLen = {10.0};
  r.pos = {{0, 0.0, 0}, {0, 2.5, -1}};
  r.markerName = {"m1", "-"};
  r.lod = {0.5, 3.25};
  if (model == Model::founder) r.effects = {{0.1, -0.0000001, -0.1}, {0.5, 0.0, -0.5}};
  if (nPerm > 0) {
    r.threshold5 = 3.0;
    r.threshold10 = 2.5;
  }
  Peak p;
  p.index = 1;
  p.lod = 3.25;
  p.lowCM = 0.0;
  p.highCM = 10.0 / 3.0;
  p.effects = model == Model::founder ? std::vector<double>{0.5, 0.0, -0.5}
                                      : std::vector<double>{1.0, -2.0, 0.25, NAN};
  r.peaks = {p};
  return r;
}

TEST(ScanFiles, ColumnsFollowTheModelAndTheCrossType) {
  struct Case {
    Model model;
    CrossType cross;
    const char* scanHead;
    // The expected first data row of peaks.tsv: 10/3 is written as 3.3333, a NaN effect as NA, and
    // BC1 drops the dominance slots {-2, NaN}.
    const char* peakRow;
  } cases[] = {
      {Model::founder, CrossType::F2,
       "chromosome\tposition_cM\tmarker\tlod\tfounder_0\tfounder_1\tfounder_2\n",
       "1\t2.5\t-\t3.2500\t0\t3.3333\t0.5\t0\t-0.5\n"},
      {Model::family, CrossType::F2, "chromosome\tposition_cM\tmarker\tlod\n",
       "1\t2.5\t-\t3.2500\t0\t3.3333\t1\t-2\t0.25\tNA\n"},
      {Model::family, CrossType::BC1, "chromosome\tposition_cM\tmarker\tlod\n",
       "1\t2.5\t-\t3.2500\t0\t3.3333\t1\t0.25\n"},
  };
  for (const Case& c : cases) {
    const ScanResult r = tiny(c.model, c.cross, 100);
    const std::string scan = scanTable(r);
    EXPECT_EQ(scan.substr(0, scan.find('\n') + 1), c.scanHead);
    const std::string peaks = peakTable(r);
    // Everything after the header line; tiny has one peak, so this is one row.
    EXPECT_EQ(peaks.substr(peaks.find('\n') + 1), c.peakRow);
  }
  // A tiny negative effect is written as -1e-07, a zero never as -0.
  EXPECT_NE(scanTable(tiny(Model::founder, CrossType::F2, 0)).find("\t-1e-07\t"),
            std::string::npos);
  EXPECT_EQ(fmtLod(-0.00001), "0.0000");
  const std::string head = peakTable(tiny(Model::family, CrossType::F2, 0));
  EXPECT_EQ(head.substr(0, head.find('\n')),
            "chromosome\tposition_cM\tmarker\tlod\tsupport_low_cM\tsupport_high_cM\t"
            "family_1_additive\tfamily_1_dominance\tfamily_2_additive\tfamily_2_dominance");
}

TEST(ScanFiles, SummaryHoldsTheThresholdsOrNullWithoutPermutations) {
  const std::string with = summaryJson(tiny(Model::family, CrossType::F2, 100));
  EXPECT_NE(with.find("\"lod_threshold_5pct\": 3.0,"), std::string::npos) << with;
  EXPECT_NE(with.find("\"family_2_dominance\": null"), std::string::npos) << with;
  const std::string without = summaryJson(tiny(Model::family, CrossType::F2, 0));
  EXPECT_NE(without.find("\"lod_threshold_5pct\": null,"), std::string::npos) << without;
  // ordered_json keeps insertion order, so "model" comes before "peaks".
  EXPECT_LT(without.find("\"model\": \"family\""), without.find("\"peaks\""));
}

}  // namespace
}  // namespace scan
