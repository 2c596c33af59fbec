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
  const struct {
    const char* token;
    std::optional<CrossType> type;
  } tokens[] = {{"dh", CrossType::DHL},      {"Bc2", CrossType::BC2}, {"bx1", CrossType::BC1},
                {"F2_lines", CrossType::F2}, {"ril", CrossType::RIL}, {"BC", std::nullopt},
                {"B_3", std::nullopt},       {"x", std::nullopt},     {"", std::nullopt}};
  for (const auto& t : tokens) EXPECT_EQ(crossTypeOfToken(t.token), t.type) << t.token;
}

}  // namespace
}  // namespace formats
