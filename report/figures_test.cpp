// The page's figures as files: every plot of the page is written once under
// its documented name, as well-formed standalone SVG; the trace panels draw
// all chains on one y scale.
#include "report/figures.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "numerics/comma_locale.h"
#include "numerics/ticks.h"
#include "report/testrun.h"
#include "report/traces.h"
#include "report/writers.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// What expat makes of a document: whether it is well-formed, and the root
// element's name and attributes.
struct Parsed {
  bool wellFormed = false;
  std::string error;
  std::string root;
  std::map<std::string, std::string> rootAttributes;
  int elements = 0;
};

Parsed parseXml(const std::string& text) {
  Parsed out;
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, &out);
  XML_SetStartElementHandler(p, [](void* data, const XML_Char* name, const XML_Char** attrs) {
    Parsed& o = *static_cast<Parsed*>(data);
    if (o.elements++ > 0) return;
    o.root = name;
    for (int i = 0; attrs[i]; i += 2) o.rootAttributes[attrs[i]] = attrs[i + 1];
  });
  out.wellFormed =
      XML_Parse(p, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  if (!out.wellFormed)
    out.error = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(p));
  XML_ParserFree(p);
  return out;
}

std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class FigureFiles : public ::testing::Test {
 protected:
  // Two chains of a run with one QTL, so that the report has a region, and a
  // genome scan beside them.
  static void SetUpTestSuite() {
    base_ = new fs::path(testing::freshDir("figures_base"));
    testing::RunSetup rs;
    rs.qtl = {{1, 45.0, 2, 0.4, {-0.8, 0.8}, {0, 0, 1, 1}}};
    rs.nIter = 1000;
    ASSERT_EQ(testing::simulateAndAnalyse(*base_, rs), "");
    fs::create_directories(*base_ / "scan");
    testing::writeFile(*base_ / "scan" / "scan.tsv",
                       "chromosome\tposition_cM\tmarker\tlod\n1\t0\tm1\t0.5\n1\t45\tm5\t6.25\n"
                       "1\t100\tm11\t1\n2\t0\tm12\t0.2\n2\t100\tm22\t0.4\n");
  }
  static void TearDownTestSuite() {
    fs::remove_all(*base_);
    delete base_;
  }
  static fs::path* base_;
};

fs::path* FigureFiles::base_ = nullptr;

TEST_F(FigureFiles, EveryPlotOfThePageIsAWellFormedStandaloneFile) {
  Report r;
  ASSERT_EQ(buildReport({*base_}, ReportOptions{}, r), "");
  ASSERT_FALSE(r.regions.empty());
  ASSERT_EQ(r.traces.size(), 2u);
  const fs::path out = *base_ / "report";
  // A figure of an earlier report with more regions must not stay behind.
  fs::create_directories(out / "figures");
  testing::writeFile(out / "figures" / "effects_region_9.svg", "<svg/>");
  ASSERT_EQ(writeReportFiles(r, out), "");

  std::vector<Figure> figures;
  const std::string page = reportHtml(r, &figures);
  EXPECT_EQ(page, testing::readFile(out / "report.html"));
  // Every plot of the page, and each once.
  EXPECT_EQ(figures.size(), countOf(page, "<svg"));
  std::set<std::string> names;
  for (const Figure& f : figures) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    EXPECT_NE(page.find(f.svg), std::string::npos) << f.name;
  }
  std::set<std::string> want = {"intensity", "lod_scan", "n_qtl", "trace_loglik", "trace_n_qtl"};
  for (const Region& g : r.regions) {
    const std::string n = std::to_string(g.number);
    want.insert({"effects_region_" + n, "sharing_region_" + n, "trace_region_" + n + "_position"});
  }
  for (const std::string& w : want) EXPECT_EQ(names.count(w), 1u) << w;
  EXPECT_TRUE(names.count("trace_residual_variance") ||
              names.count("trace_residual_variance_family_1"));

  std::set<std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(out / "figures"))
    files.insert(e.path().stem().string());
  EXPECT_EQ(files, names);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string text = testing::readFile(out / "figures" / (name + ".svg"));
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    const Parsed x = parseXml(text);
    ASSERT_TRUE(x.wellFormed) << x.error;
    EXPECT_EQ(x.root, "svg");
    EXPECT_EQ(x.rootAttributes.at("xmlns"), "http://www.w3.org/2000/svg");
    for (const char* size : {"width", "height"})
      EXPECT_TRUE(x.rootAttributes.at(size).ends_with("mm")) << x.rootAttributes.at(size);
    EXPECT_EQ(x.rootAttributes.at("viewBox").rfind("0 0 ", 0), 0u);
    EXPECT_EQ(x.rootAttributes.count("font-family"), 1u);
    // Styled on the elements: the page's style sheet is not there.
    EXPECT_EQ(text.find("class="), std::string::npos);
  }
}

TEST(StandaloneSvg, SizesInMillimetresStylesInlinedAndLocaleFree) {
  const std::string inlineSvg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96.0\" height=\"48.0\">"
      "<line x1=\"0.0\" y1=\"0.0\" x2=\"1.0\" y2=\"1.0\" class=\"grid\"/>"
      "<text x=\"1.0\" y=\"2.0\" class=\"small\">a &amp; b</text></svg>";
  const std::string want =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"25.4mm\" "
      "height=\"12.7mm\" viewBox=\"0 0 96.0 48.0\" font-family=\"Helvetica, Arial, sans-serif\" "
      "font-size=\"11\" fill=\"#222\">\n"
      "<rect x=\"0.0\" y=\"0.0\" width=\"96.0\" height=\"48.0\" fill=\"#fff\"/>\n"
      "<line x1=\"0.0\" y1=\"0.0\" x2=\"1.0\" y2=\"1.0\" stroke=\"#e4e4e4\"/>"
      "<text x=\"1.0\" y=\"2.0\" fill=\"#555\" font-size=\"10\">a &amp; b</text>\n</svg>\n";
  EXPECT_EQ(standaloneSvg(inlineSvg), want);
  const numerics::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << numerics::CommaLocale::kMissing;
  EXPECT_EQ(standaloneSvg(inlineSvg), want);
}

// The y pixel of each point of each chain's path ("M x,y L x,y ..."), NaN
// for the breaks between runs.
std::vector<std::vector<double>> pathYs(const std::string& svg) {
  std::vector<std::vector<double>> out;
  for (std::size_t at = svg.find(" d=\""); at != std::string::npos;
       at = svg.find(" d=\"", at + 1)) {
    const std::string d = svg.substr(at + 4, svg.find('"', at + 4) - at - 4);
    std::vector<double> ys;
    for (std::size_t i = 0; i < d.size(); ++i) {
      if (d[i] != 'M' && d[i] != 'L') continue;
      if (d[i] == 'M' && !ys.empty()) ys.push_back(NAN);
      ys.push_back(std::stod(d.substr(d.find(',', i) + 1)));
    }
    out.push_back(ys);
  }
  return out;
}

TEST(TraceSvg, ChainsShareOneYScale) {
  // Chain 2 moves half as far as chain 1 from the same start: on one scale
  // its second point lies halfway between the common start and chain 1's.
  const TracePanel apart{"loglik", "log-likelihood", "log-likelihood", false, {{0, 10}, {0, 5}}};
  const std::string svg = traceSvg(apart, {"a", "b"});
  const std::vector<std::vector<double>> ys = pathYs(svg);
  ASSERT_EQ(ys.size(), 2u);
  ASSERT_EQ(ys[0].size(), 2u);
  ASSERT_EQ(ys[1].size(), 2u);
  EXPECT_DOUBLE_EQ(ys[0][0], ys[1][0]);
  EXPECT_NEAR(ys[1][1], (ys[0][0] + ys[0][1]) / 2, 0.1);
  EXPECT_LT(ys[0][1], ys[1][1]);  // higher value, higher on the page
  // Both chains named in a legend, in distinct colours.
  EXPECT_NE(svg.find("chain 1: a"), std::string::npos);
  EXPECT_NE(svg.find("chain 2: b"), std::string::npos);
  EXPECT_NE(chainColour(0), chainColour(1));
  EXPECT_EQ(traceTicks(apart), numerics::niceTicks(0, 10, 4));
}

TEST(TraceSvg, CountsGetWholeTicksAndGapsBreakTheLine) {
  const TracePanel counts{"n_qtl", "number of QTL", "QTL-number", true, {{1, 2, 2}, {2, 3, 2}}};
  EXPECT_EQ(traceTicks(counts), (std::vector<double>{1, 2, 3}));
  const std::string svg = traceSvg(counts, {"a", "b"});
  EXPECT_EQ(svg.find(".5</text>"), std::string::npos);
  // A position defined in samples 1, 3 and 4 only: a lone dot, then a line.
  const TracePanel gaps{"region_1_position", "position", "position", false, {{5, NAN, 7, 8}}};
  const std::string g = traceSvg(gaps, {"a"});
  const std::vector<std::vector<double>> ys = pathYs(g);
  ASSERT_EQ(ys.size(), 1u);
  ASSERT_EQ(ys[0].size(), 4u);
  EXPECT_TRUE(std::isnan(ys[0][1]));
  EXPECT_NE(g.find("h0M"), std::string::npos) << "the lone first value is drawn as a dot";
  EXPECT_EQ(g.find("nan"), std::string::npos);
}

TEST(TracePanels, OnePerParameterWithRegionPositionsSplitByChain) {
  Report r;
  r.analysis = 1;
  r.traces = {{"c1", {-10, -9}, {1, 2}, {{0.5, 0.6}, {0.7, 0.8}}, {{1, 2}}},
              {"c2", {-11, -12, -13}, {2, 2, 1}, {{0.4, 0.3, 0.2}, {0.1, 0.2, 0.3}}, {{3, 2, 1}}}};
  // A covariate's name is the user's: it may title a panel, never name a file.
  r.covariates = {{"../blk", "b"}};
  Region g;
  g.number = 1;
  g.chromosome = 2;
  g.position = {40, NAN, 41, 42, NAN};
  r.regions = {g};
  std::vector<std::string> names;
  for (const TracePanel& p : tracePanels(r)) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"loglik", "n_qtl", "residual_variance_family_1",
                                             "residual_variance_family_2", "covariate_effect_1",
                                             "region_1_position"}));
  EXPECT_EQ(tracePanels(r)[4].title, "covariate effect ../blk:b");
  EXPECT_EQ(tracePanels(r)[4].chains[1], (std::vector<double>{3, 2, 1}));
  const TracePanel pos = tracePanels(r).back();
  ASSERT_EQ(pos.chains.size(), 2u);
  EXPECT_EQ(pos.chains[0][0], 40);
  EXPECT_TRUE(std::isnan(pos.chains[0][1]));
  EXPECT_EQ(pos.chains[1][1], 42);
  EXPECT_TRUE(tracePanels(r)[1].counts);
  r.analysis = 0;  // the analysis without QTL: no QTL number
  EXPECT_EQ(tracePanels(r)[1].name, "residual_variance_family_1");
}

}  // namespace
}  // namespace report
