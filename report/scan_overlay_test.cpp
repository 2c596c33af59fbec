#include "report/scan_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "numerics/comma_locale.h"

namespace report {
namespace {

namespace fs = std::filesystem;

LodCurve smallCurve() {
  LodCurve c;
  c.cM = {{0.0, 12.5, 100.0}, {0.0, 50.0}};
  c.lod = {{0.0, 3.1, 1.25}, {0.4, 2.05}};
  c.threshold5 = 2.7;
  c.threshold10 = 2.2;
  return c;
}

// The plot's coordinates and tick labels carry a decimal point under a
// locale whose decimal mark is a comma (the results view draws it with the
// desktop's locale in force), the same bytes as in the C locale.
TEST(LodPlot, CoordinatesIgnoreTheLocale) {
  const std::vector<double> chrLen = {100.0, 50.0};
  const std::string before = lodPlotSvg(smallCurve(), chrLen);
  // The first position of chromosome 1 at LOD 0 (the plot's left margin and
  // its base line), and a tick label of an axis that ends below 5.
  EXPECT_NE(before.find("points=\"50.0,180.0 "), std::string::npos) << before;
  EXPECT_NE(before.find(">1.0</text>"), std::string::npos) << before;
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  EXPECT_EQ(lodPlotSvg(smallCurve(), chrLen), before);
}

// The scan table's numbers are read with a decimal point whatever the
// locale; a cell that is not a finite number refuses its line.
TEST(LodCurveReader, ReadsPointsUnderACommaLocaleAndRefusesBadCells) {
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  struct Case {
    const char* name;
    const char* row;  // the table's only position
    bool ok;          // whether the table is read
    double pos, lod;  // what it reads when ok
  };
  const Case cases[] = {
      {"decimals", "1\t12.5\tm1\t3.25", true, 12.5, 3.25},
      {"exponent", "2\t1e1\tm2\t-0.5", true, 10.0, -0.5},
      {"comma_decimal", "1\t12,5\tm1\t3.25", false, 0, 0},
      {"not_finite", "1\t12.5\tm1\tinf", false, 0, 0},
  };
  const fs::path dir = fs::temp_directory_path() / "ormandel_scan_overlay_test";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "scan.tsv") << "chr\tpos\tmarker\tlod\n" << c.row << "\n";
    LodCurve curve;
    const std::string error = readLodCurve(dir, 2, curve);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.ok) continue;
    const int chr = c.row[0] - '1';
    ASSERT_EQ(curve.cM[chr].size(), 1u);
    EXPECT_EQ(curve.cM[chr][0], c.pos);
    EXPECT_EQ(curve.lod[chr][0], c.lod);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace report
