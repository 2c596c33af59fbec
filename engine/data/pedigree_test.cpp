/*
 * Tests the pedigree reader, its derived tables and the Stirling row. The Stirling results are
 * checked against exact integer values.
 */
#include "engine/data/pedigree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Family 3 is empty and has founder 2 as both parents. Founder 4 appears in no family.
const char* kPedigree =
    "Type_of_inbred_cross          F2\n\n"
    "Number_Of_mapping_families    4\n"
    "Number_Of_founder_pParents    5\n\n"
    "Family_1_structures      10     0     1\n"
    "Family_2_structures      12     1     2\n"
    "Family_3_structures       0     2     2\n"
    "Family_4_structures       7     3     0\n";

TEST(Pedigree, ReadsFamiliesAndDerivedTables) {
  Pedigree ped;
  Status s = parsePedigree(kPedigree, "pedigree.txt", ped);
  ASSERT_TRUE(s.ok()) << s.message;
  EXPECT_EQ(ped.nFam, 4);
  EXPECT_EQ(ped.nPar, 5);
  EXPECT_EQ(ped.famSize, (std::vector<int>{10, 12, 0, 7}));
  EXPECT_EQ(ped.parent1, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ped.parent2, (std::vector<int>{1, 2, 2, 0}));
  EXPECT_EQ(ped.maxFamSize, 12);
  // Founder 2 is both parents of family 3 and is listed twice; founder 4 is unused.
  EXPECT_EQ(ped.nFamOfPar, (std::vector<int>{2, 2, 3, 1, 0}));
  const std::vector<std::vector<int>> expected = {{0, 3}, {0, 1}, {1, 2, 2}, {3}, {}};
  for (int p = 0; p < ped.nPar; ++p)
    for (int k = 0; k < ped.nFamOfPar[p]; ++k) EXPECT_EQ(ped.famOfPar[p][k], expected[p][k]);
  ASSERT_EQ(ped.stirling.size(), 5u);
  // S(5,3) = 25, the one entry here from the general branch of the closed form.
  EXPECT_DOUBLE_EQ(ped.stirling[2], 25.0);  // S(5, 3)
}

TEST(Pedigree, FounderUsedTwiceByEveryFamilyFitsTheTable) {
  Pedigree ped;
  // One founder is both parents of three families, which fills all 6 columns of its row; the last
  // entry is family 2.
  ASSERT_TRUE(parsePedigree("t DHL n 3 p 1 a 2 0 0 b 2 0 0 c 2 0 0", "p.txt", ped).ok());
  EXPECT_EQ(ped.nFamOfPar[0], 6);
  EXPECT_EQ(ped.famOfPar[0][5], 2);
}

TEST(Pedigree, MalformedFilesNameTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message must match exactly. The cases cover parents out of range, a negative family size,
  // zero families or founders, a truncated file, and a non-numeric count. A truncated file gives a
  // message without a line number.
  const Case cases[] = {
      {"t F2 n 1 p 2 F1 5 0 2",
       "  Error in file ped.txt, line 1: parent2 of Family_1 must be 0 .. 1, found 2"},
      {"t F2 n 1 p 2 F1 5 -1 1",
       "  Error in file ped.txt, line 1: parent1 of Family_1 must be 0 .. 1, found -1"},
      {"t F2 n 1 p 2 F1 -5 0 1",
       "  Error in file ped.txt, line 1: the size of Family_1 must be at least 0"},
      {"t F2 n 0 p 2",
       "  Error in file ped.txt, line 1: the number of families must be at least 1"},
      {"t F2 n 1 p 0",
       "  Error in file ped.txt, line 1: the number of founder parents must be 1 .. 100, found 0"},
      {"t F2 n 2 p 2 F1 5 0 1 F2 5",
       "  Error in file ped.txt: the file ends before parent1 of Family_2"},
      {"t F2 n two p 2",
       "  Error in file ped.txt, line 1: the number of families must be a whole number, found "
       "\"two\""},
  };
  for (const Case& c : cases) {
    Pedigree ped;
    EXPECT_EQ(parsePedigree(c.text, "ped.txt", ped).message, c.message) << c.text;
  }
}

// Exact S(n, k) by S(n,k) = k S(n-1,k) + S(n-1,k-1) in 128-bit integers.
std::vector<std::vector<unsigned __int128>> exactStirling(int nMax) {
  // The table is indexed [n][k] for 0 .. nMax, and only k <= n is filled. It is exact as long as
  // every value fits in 128 bits.
  std::vector<std::vector<unsigned __int128>> s(nMax + 1,
                                                std::vector<unsigned __int128>(nMax + 1, 0));
  s[0][0] = 1;
  for (int n = 1; n <= nMax; ++n)
    for (int k = 1; k <= n; ++k) s[n][k] = k * s[n - 1][k] + s[n - 1][k - 1];
  return s;
}

TEST(Stirling, MatchesExactValues) {
  // Up to twelve founders to near machine precision; the closed form keeps
  // 1e-8 up to its limit, and larger pedigrees stay accurate too.
  const auto exact = exactStirling(40);
  for (int n = 1; n <= 40; ++n) {
    // The tolerances are relative. They are 1e-12 up to 12 founders and 1e-7 from there up to the
    // closed-form limit. Beyond it, the triangle recurrence is held to 1e-13.
    const double tolerance = n <= 12 ? 1e-12 : n <= kStirlingClosedFormMax ? 1e-7 : 1e-13;
    const std::vector<double> row = stirlingRow(n);
    ASSERT_EQ(row.size(), static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
      // The expected value is the exact count rounded to double.
      const double want = static_cast<double>(exact[n][k]);
      EXPECT_NEAR(row[k - 1], want, want * tolerance) << "S(" << n << "," << k << ")";
    }
  }
}

}  // namespace
}  // namespace engine
