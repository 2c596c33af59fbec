/*
 * Tests the simulator's allele files: logs written from small tables match their exact layout and
 * read back through readAlleleValues and readConfiguration. Out-of-range configuration indices and
 * allele values are refused with messages naming the allele or founder and the QTL, and the
 * residual log breaks its lines per family.
 */
#include "formats/allelefiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace formats {
namespace {

// Two QTL with 3 and 1 alleles, three founders.
AlleleTables smallTables() {
  AlleleTables t;
  // Entries not set below stay 0, such as QTL 2's only allele and founder 1's index, which the
  // expected logs show as 0.
  sizeAlleleTables({3, 1}, 3, t);
  t.val(0, 0) = 0.123456;
  t.val(0, 1) = -0.00004;  // truncates to zero: written 0, never -0
  t.val(0, 2) = -1.5;
  t.cnf(0, 0) = 2;
  t.cnf(0, 2) = 1;
  return t;
}

TEST(AlleleFiles, LogsHaveTheirLayoutAndReadBackAsInputFiles) {
  const std::vector<int> nAllele = {3, 1};
  const AlleleTables t = smallTables();
  std::ostringstream values, conf;
  writeValueLog(values, nAllele, t);
  // nQtl is passed separately here and must match nAllele's size.
  writeConfLog(conf, 2, t);
  EXPECT_EQ(values.str(),
            "  QTL_01_Al_01        0.1234\n"
            "  QTL_01_Al_02             0\n"
            "  QTL_01_Al_03          -1.5\n"
            "\n"
            "  QTL_02_Al_01             0\n"
            "\n"
            "\n");
  EXPECT_EQ(conf.str(),
            "  Par_01       2     0\n"
            "  Par_02       0     0\n"
            "  Par_03       1     0\n"
            "\n");

  AlleleTables back;
  sizeAlleleTables(nAllele, 3, back);
  TokenReader rv(kValueLogName, values.str(), MessageStyle::simulation);
  TokenReader rc(kConfLogName, conf.str(), MessageStyle::simulation);
  ASSERT_TRUE(readAlleleValues(rv, nAllele, back)) << rv.error();
  ASSERT_TRUE(readConfiguration(rc, nAllele, back)) << rc.error();
  // The value reads back as 0.1234, not 0.123456, because the log truncates to four decimals.
  EXPECT_EQ(back.val(0, 0), 0.1234);
  EXPECT_EQ(back.val(0, 2), -1.5);
  EXPECT_EQ(back.conf, t.conf);
}

TEST(AlleleFiles, ConfigurationIndexMustBeAnAlleleOfItsQtl) {
  const std::vector<int> nAllele = {3, 1};
  const std::pair<const char*, const char*> cases[] = {
      {"P1 2 0 P2 0 1 P3 0 0", "the allele of founder parent 1 at QTL 2 is 1; QTL 2 has 1 alleles"},
      {"P1 3 0", "founder parent 0 at QTL 1 is 3; QTL 1 has 3 alleles, numbered from 0 to 2"},
      {"P1 0 0 P2 0", "ends before the allele of founder parent 1 at QTL 2"},
  };
  for (const auto& [text, message] : cases) {
    AlleleTables t;
    sizeAlleleTables(nAllele, 3, t);
    TokenReader r("conf.txt", text, MessageStyle::simulation);
    EXPECT_FALSE(readConfiguration(r, nAllele, t)) << text;
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
  }
}

TEST(AlleleFiles, AlleleValuesStayWithinTheBoundThatKeepsTraitsFinite) {
  const std::vector<int> nAllele = {2};
  const std::pair<const char*, const char*> cases[] = {
      {"a 1e100 b -1e100", ""},
      {"a 1e101 b 0", "the value of allele 1 of QTL 1 must lie within -1e+100 .. 1e+100"},
      {"a 0 b -1e300", "the value of allele 2 of QTL 1 must lie within"},
  };
  for (const auto& [text, message] : cases) {
    AlleleTables t;
    sizeAlleleTables(nAllele, 2, t);
    TokenReader r("values.txt", text, MessageStyle::simulation);
    // An empty expected message means success is expected. find("") always returns 0, so the error
    // check passes trivially in that case.
    EXPECT_EQ(readAlleleValues(r, nAllele, t), *message == 0) << text;
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
  }
}

TEST(AlleleFiles, ResidualLogBreaksAfterEveryTenthValueOfAFamily) {
  // Family 1 has 12 progeny: its last line holds two values and family 2
  // continues on it.
  std::vector<double> residual(15, 1.0);
  // -0.00001 truncates to 0, and 2.123456 is written 2.1234.
  residual[0] = -0.00001;
  residual[14] = 2.123456;
  std::ostringstream log;
  writeResidualLog(log, {12, 3}, residual);
  const std::string one = "         1";
  std::string want = "\n         0";
  for (int i = 1; i < 10; ++i) want += one;
  // The final line holds family 1's last two values and family 2's three values. It has no line
  // end, because family 2 never reaches a tenth value.
  want += "\n" + one + one + one + one + "    2.1234";
  EXPECT_EQ(log.str(), want);
}

}  // namespace
}  // namespace formats
