/*
 * Runs addTable and fitsBudget over cases of counts, element size and expected bytes: plain,
 * empty, negative, exactly at the budget and past 64 bits. It then checks sums of several tables.
 */
#include "numerics/datasize.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace numerics {
namespace {

TEST(DataSize, CountsTablesAndSaturatesInsteadOfWrapping) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* what;
    std::initializer_list<long long> counts;
    std::size_t elemBytes;
    std::uint64_t bytes;
  };
  // The exact-budget case is 2^16 * 2^16 * 1 = 2^32 bytes, which fits because fitsBudget allows
  // equality.
  const Case cases[] = {
      {"rows x columns x element", {3, 4}, 8, 96},
      {"an empty table", {0, INT_MAX}, 8, 0},
      {"a negative count counts as none", {-5, 10}, 4, 0},
      {"the budget exactly", {1 << 16, 1 << 16}, 1, kDataBudgetBytes},
      {"a product past 64 bits", {INT_MAX, INT_MAX, INT_MAX}, 8, kMax},
      {"a large count times a large element", {LLONG_MAX}, 16, kMax},
  };
  for (const Case& c : cases) {
    DataSize size;
    addTable(size, c.counts, c.elemBytes);
    EXPECT_EQ(size.bytes, c.bytes) << c.what;
    EXPECT_EQ(fitsBudget(size), c.bytes <= kDataBudgetBytes) << c.what;
  }
  // A sum of saturated tables stays saturated.
  DataSize size;
  addTable(size, {LLONG_MAX, 2}, 1);
  // The first table is (2^63 - 1) * 2 = 2^64 - 2 bytes and still fits in 64 bits; this second add
  // overflows the sum, which pins it at kMax.
  addTable(size, {LLONG_MAX, 2}, 1);
  EXPECT_EQ(size.bytes, kMax);
  EXPECT_FALSE(fitsBudget(size));
  // Many tables that each fit can together exceed the budget.
  DataSize sum;
  // Five quarters of the 4 GiB budget make 5 GiB.
  for (int i = 0; i < 5; ++i) addTable(sum, {1 << 30}, 1);
  EXPECT_FALSE(fitsBudget(sum));
}

}  // namespace
}  // namespace numerics
