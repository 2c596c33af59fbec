#include "report/names.h"

#include <gtest/gtest.h>

#include <cmath>

#include "report/report.h"
#include "report/testrun.h"
#include "report/writers.h"

namespace report {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One region on chromosome 1 of two founders, with random QTL effects and a
// contrast against founder 0: engine effects -0.5 and 0.5 [-0.7, 0.7], an
// allele-effect variance of 4.
Report twoFounderReport() {
  Report r;
  r.folders = {"run"};
  r.analysis = 1;
  r.fromChains = true;
  r.nPar = 2;
  r.genomeCM = 100;
  r.qtlPrior = "fixed";
  r.options.referenceFounder = 0;
  r.chromosomes = {{1, 100, {0, 50, 100}, 50, {10, 90}}};
  Region g;
  g.number = 1;
  g.chromosome = 1;
  g.endCM = 100;
  g.posteriorProb = 1;
  g.varianceMean = 4;
  g.varianceLow = 1;
  g.varianceHigh = 9;
  g.explainedMean = g.explainedLow = g.explainedHigh = NAN;
  g.nAlleles = {0, 0, 1};
  g.nAllelesMode = 2;
  g.effects = {{0, -0.5, -0.7, -0.3}, {1, 0.5, 0.3, 0.7}};
  g.contrasts = {{0, 0, 0, 0}, {1, 1, 0.6, 1.4}};
  g.sharing = {{0, 1, 0.75}};
  g.bestPartition = {{0}, {1}};
  g.bestPartitionProb = 1;
  r.regions = {g};
  return r;
}

// A folder's names file gives the page and the summary the founders',
// chromosome's and trait's names and the trait's units: effects and
// contrasts divided by the scale, variances by its square, a shift changing
// neither; the tables keep the engine's numbers.
TEST(FolderNames, LabelAndConvertThePageAndTheSummaryButNotTheTables) {
  struct Case {
    double scale, shift;
    const char* effects;   // the summary's founder effects
    const char* variance;  // the summary's allele-effect variance
    const char* row;       // the page's founder table: CAST's effect and contrast
    const char* note;      // part of the note; empty: no note
  };
  const Case cases[] = {
      {1, 0, "B6: -0.500 [-0.700, -0.300] CAST: 0.500 [0.300, 0.700]", "variance 4 [1, 9]",
       "<td>CAST</td><td>0.500</td><td>0.300 - 0.700</td><td>1.000</td><td>0.600 - 1.400</td>", ""},
      {1, -5, "B6: -0.500 [-0.700, -0.300] CAST: 0.500 [0.300, 0.700]", "variance 4 [1, 9]",
       "<td>CAST</td><td>0.500</td><td>0.300 - 0.700</td><td>1.000</td><td>0.600 - 1.400</td>",
       "as value - 5 for the engine. The shift leaves"},
      {10, 0, "B6: -0.050 [-0.070, -0.030] CAST: 0.050 [0.030, 0.070]",
       "variance 0.04 [0.01, 0.09]",
       "<td>CAST</td><td>0.050</td><td>0.030 - 0.070</td><td>0.100</td><td>0.060 - 0.140</td>",
       "as value x 10 for the engine. The page and the text summary give"},
      {0.5, 3, "B6: -1.000 [-1.400, -0.600] CAST: 1.000 [0.600, 1.400]", "variance 16 [4, 36]",
       "<td>CAST</td><td>1.000</td><td>0.600 - 1.400</td><td>2.000</td><td>1.200 - 2.800</td>",
       "as value x 0.5 + 3 for the engine"},
  };
  const Report plain = twoFounderReport();
  const fs::path dir = testing::freshDir("names_units");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    SCOPED_TRACE(c.shift);
    formats::ImportNames n;
    n.trait = "leaf<angle>";
    n.scale = c.scale;
    n.shift = c.shift;
    n.founders = {"B6", "CAST"};
    n.chromosomes = {"IV"};
    testing::writeFile(dir / formats::kImportNamesFile, formats::importNamesText(n));
    Report r = twoFounderReport();
    attachNames(dir, r);
    ASSERT_TRUE(r.namesFound);
    const std::string summary = textSummary(r), html = reportHtml(r);
    EXPECT_TRUE(contains(summary, std::string("founder effects (leaf<angle> units): ") + c.effects))
        << summary;
    EXPECT_TRUE(contains(summary, c.variance)) << summary;
    EXPECT_TRUE(contains(html, c.row)) << html;
    // The regions table's allele-effect variance.
    EXPECT_TRUE(contains(html, "<td>" + fmtNum(4 / (c.scale * c.scale)) + "</td><td>2</td>"));
    EXPECT_TRUE(contains(summary, ", trait leaf<angle>"));
    EXPECT_TRUE(contains(summary, "chromosome IV, 0.0-100.0 cM"));
    EXPECT_TRUE(contains(summary, "sharing (p_same >= 0.5): B6-CAST 0.75"));
    // The page: headings, tables and axis labels by name, escaped; the
    // contrast of CAST against B6 in the trait's units.
    EXPECT_TRUE(contains(html, "trait leaf&lt;angle&gt;</h1>"));
    EXPECT_TRUE(contains(html, "Region 1: chromosome IV,"));
    EXPECT_TRUE(contains(html, ">Chr IV</text>"));
    EXPECT_TRUE(contains(html, ">CAST</text>"));
    EXPECT_TRUE(contains(html, "<th>vs founder B6</th>"));
    EXPECT_TRUE(contains(html, "allele effect, mean and interval (leaf&lt;angle&gt; units)"));
    if (*c.note)
      EXPECT_TRUE(contains(r.notes.back(), c.note)) << r.notes.back();
    else
      EXPECT_TRUE(r.notes.empty());
    // The files for other tools keep the engine's scale and columns.
    EXPECT_EQ(founderTable(r), founderTable(plain));
    EXPECT_EQ(contrastTable(r), contrastTable(plain));
    EXPECT_EQ(qtlTable(r), qtlTable(plain));
  }
  // A names file that cannot be read is a note; labels and numbers stay the engine's.
  testing::writeFile(dir / formats::kImportNamesFile, "Trait y\n");
  Report r = twoFounderReport();
  attachNames(dir, r);
  EXPECT_FALSE(r.namesFound);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_TRUE(contains(r.notes[0], "Trait_scale")) << r.notes[0];
  Report withNote = plain;
  withNote.notes = r.notes;
  EXPECT_EQ(reportHtml(r), reportHtml(withNote));
  EXPECT_EQ(textSummary(r), textSummary(withNote));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace report
