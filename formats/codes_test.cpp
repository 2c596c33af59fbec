/*
 * Checks that the lookups agree with their tables. Each cross type's name must survive a round
 * trip through crossTypeName and crossTypeOfName and must also read as a token. Loose tokens map
 * by their first and third characters, and only the codes in the analysis and sampler tables map
 * to a value.
 */
#include "formats/codes.h"

#include <gtest/gtest.h>

#include <string>

namespace formats {
namespace {

TEST(CrossTypes, NamesAndTokensMapToOneTable) {
  for (const CrossTypeName& c : kCrossTypeNames) {
    EXPECT_EQ(crossTypeOfName(crossTypeName(c.type)), c.type) << c.name;
    EXPECT_EQ(crossTypeOfToken(c.name), c.type) << c.name;
  }
  EXPECT_EQ(crossTypeOfName("bc1"), std::nullopt);  // names are exact
  EXPECT_EQ(crossTypeOfName(""), std::nullopt);
  // "BC" has no third character and "B_3" has '3' there, so both give nullopt; "bx1" passes
  // because only the third character is checked.
  const struct {
    const char* token;
    std::optional<CrossType> type;
  } tokens[] = {{"dh", CrossType::DHL},      {"Bc2", CrossType::BC2}, {"bx1", CrossType::BC1},
                {"F2_lines", CrossType::F2}, {"ril", CrossType::RIL}, {"BC", std::nullopt},
                {"B_3", std::nullopt},       {"x", std::nullopt},     {"", std::nullopt}};
  for (const auto& t : tokens) EXPECT_EQ(crossTypeOfToken(t.token), t.type) << t.token;
}

TEST(AnalysisAndSamplerCodes, OnlyTheTablesCodesMapToATypeOrSampler) {
  for (const AnalysisTypeName& a : kAnalysisTypeNames)
    EXPECT_EQ(analysisTypeOfCode(a.type), a.type);
  // -1 and kAnalysisTypeCount lie just outside the table's codes 0 .. 2.
  for (int bad : {-1, kAnalysisTypeCount}) EXPECT_FALSE(analysisTypeOfCode(bad).has_value()) << bad;
  EXPECT_EQ(mcmcTypeOfCode(1), McmcType::metropolisHastings);
  EXPECT_EQ(mcmcTypeOfCode(2), McmcType::gibbs);
  for (int bad : {0, 3}) EXPECT_FALSE(mcmcTypeOfCode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace formats
