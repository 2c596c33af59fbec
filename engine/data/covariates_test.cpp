/*
 * Runs the covariate design end to end on a tiny data set. A Fixture fills a FamilySource the way
 * parseTraits would, markMissingCovariates flags progeny with a missing covariate value, and
 * readTraits copies the kept traits as readFamily would. attachCovariates then builds the centred
 * and coded design, and applyCovariates subtracts the covariate part. Flags must be marked before
 * readTraits runs, because readTraits reads src.leftOut to decide which progeny to keep.
 */
#include "engine/data/covariates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::HasSubstr;

// Two families of four progeny; the trait of the second progeny of family 1
// is missing (999).
struct Fixture {
  Pedigree ped;
  FamilySource src;
  std::vector<FamilyData> fams;

  // famStart {0, 4} and nProgTot 8 are what parseTraits derives from famSize {4, 4}; traitsRead is
  // set so that nothing is read from disk.
  explicit Fixture(const std::vector<double>& traits) {
    ped.nFam = 2;
    ped.famSize = {4, 4};
    src.traits = traits;
    src.famStart = {0, 4};
    src.nProgTot = 8;
    src.traitsRead = true;
  }

  // What readFamily keeps: observed traits not left out, in order.
  void readTraits() {
    fams.assign(2, FamilyData{});
    for (int f = 0; f < 2; ++f) {
      for (int i = 0; i < 4; ++i) {
        const std::size_t k = static_cast<std::size_t>(4 * f + i);
        // An empty leftOut means no covariate file was marked, so only a missing trait drops a
        // progeny.
        if (src.traits[k] == kMissingTrait || (!src.leftOut.empty() && src.leftOut[k])) continue;
        fams[f].y.push_back(src.traits[k]);
      }
      fams[f].nInd = static_cast<int>(fams[f].y.size());
    }
  }
};

// A parse failure is reported through EXPECT_TRUE, but the file is returned anyway, so the
// caller's own checks still run and fail visibly.
formats::CovariateFile fileOf(const std::string& text) {
  formats::CovariateFile file;
  const formats::Status s = formats::readCovariateFile(text, "cov.txt", {4, 4}, file);
  EXPECT_TRUE(s.ok()) << s.message;
  return file;
}

TEST(Covariates, DesignCentresNumbersCodesLevelsAndLeavesOutMissingValues) {
  Fixture fx({1, 999, 3, 4, 5, 6, 7, 8});
  const formats::CovariateFile file = fileOf(
      "w blk\n"
      "1 a\n"
      "NA b\n"  // trait missing as well: not counted as left out
      "3 c\n"
      "NA a\n"  // left out
      "5 b\n"
      "6 a\n"
      "7 c\n"
      "8 NA\n");  // left out
  markMissingCovariates(file, fx.src.leftOut);
  // Progeny 2 is flagged for its missing w even though its trait is missing as well. Progeny 4
  // (missing w) and 8 (missing blk) are the other two flags.
  EXPECT_EQ(fx.src.leftOut, (std::vector<char>{0, 1, 0, 1, 0, 0, 0, 1}));
  fx.readTraits();
  CovariateModel model;
  const Status s = attachCovariates(file, "cov.txt", fx.ped, fx.src, fx.fams, model);
  ASSERT_TRUE(s.ok()) << s.message;
  // Only progeny 4 and 8 count: progeny 2 would have been dropped for its missing trait anyway.
  EXPECT_EQ(model.nLeftOut, 2);
  // Level a is the reference level, so blk adds one 0/1 column for each of b and c.
  EXPECT_EQ(model.labels, (std::vector<std::string>{"w", "blk:b", "blk:c"}));
  ASSERT_EQ(fx.fams[0].nInd, 2);
  // Family 1 keeps progeny 1 and 3, having lost 2 to its trait and 4 to its covariate; family 2
  // keeps 5, 6 and 7.
  ASSERT_EQ(fx.fams[1].nInd, 3);
  // Kept progeny: w = 1, 3 | 5, 6, 7; their mean is 4.4.
  const double want[5][3] = {
      {1 - 4.4, 0, 0}, {3 - 4.4, 0, 1}, {5 - 4.4, 1, 0}, {6 - 4.4, 0, 0}, {7 - 4.4, 0, 1}};
  int r = 0;
  for (const FamilyData& f : fx.fams)
    for (int i = 0; i < f.nInd; ++i, ++r)
      for (int t = 0; t < 3; ++t) EXPECT_DOUBLE_EQ(f.covX[i][t], want[r][t]) << r << " " << t;

  model.beta = {2.0, -1.0, 0.5};
  applyCovariates(model, fx.fams);
  // Progeny 3 has w centred to -1.4 and level c: 3 - (-2.8) - 0.5 = 5.3.
  EXPECT_DOUBLE_EQ(fx.fams[0].y[1], 3 - (3 - 4.4) * 2.0 - 0.5);
  // Progeny 5 has w centred to 0.6 and level b: 5 - 1.2 + 1.0 = 4.8.
  EXPECT_DOUBLE_EQ(fx.fams[1].y[0], 5 - (5 - 4.4) * 2.0 + 1.0);
  EXPECT_EQ(fx.fams[1].yObs, (std::vector<double>{5, 6, 7}));
}

// In each case a column is a combination of the family indicators or of the columns before it. v
// equals u; s equals u + v; u is 1 in every kept progeny of family 1 (its 2 belongs to the progeny
// with the missing trait) and 5 throughout family 2. The refusal must also name the file.
TEST(Covariates, RefusesTermsTheFamilyMeansOrOtherTermsExplain) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"two equal columns", "u v\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8\n",
       "term v cannot be told apart from the family means and the terms before it"},
      {"a sum of others", "u v s\n1 0 1\n0 1 1\n1 1 2\n0 0 0\n1 0 1\n0 1 1\n1 1 2\n0 0 0\n",
       "term s cannot"},
      // Varies in family 1 only through progeny left out by a missing trait.
      {"constant where kept", "u\n1\n2\n1\n1\n5\n5\n5\n5\n",
       "term u cannot be told apart from the "
       "family means among"},
  };
  for (const Case& c : cases) {
    Fixture fx({1, 999, 3, 4, 5, 6, 7, 8});
    const formats::CovariateFile file = fileOf(c.text);
    markMissingCovariates(file, fx.src.leftOut);
    fx.readTraits();
    CovariateModel model;
    const Status s = attachCovariates(file, "cov.txt", fx.ped, fx.src, fx.fams, model);
    EXPECT_THAT(s.message, HasSubstr(c.message)) << c.what;
    EXPECT_THAT(s.message, HasSubstr("cov.txt")) << c.what;
  }
}

}  // namespace
}  // namespace engine
