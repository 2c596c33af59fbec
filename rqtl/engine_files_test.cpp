/*
 * Checks that the engine file texts keep each value as its own exact token. A small hand-built
 * data set is written out, then its texts are compared with literal strings, split on whitespace,
 * or read back through the engine's own trait and settings readers. The second test makes a
 * settings text with wide list values, reads it back with the settings reader, and compares the
 * lists.
 */
#include "rqtl/engine_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/tokens.h"

namespace rqtl {
namespace {

// Ten families of two individuals on two chromosomes, one of them long.
DataSet tenFamilies() {
  // 20 progeny and 2 markers, so geno has 40 entries, marker a's 20 codes followed by marker b's
  // 20 codes.
  DataSet d;
  d.crossType = kBC1;
  // Family f has founders f and f + 1, so 10 families use founders 0 .. 10, which gives 11
  // founders.
  d.nPar = 11;
  for (int f = 0; f < 10; ++f) {
    d.famSize.push_back(2);
    d.parent1.push_back(f);
    d.parent2.push_back(f + 1);
  }
  d.chrName = {"1", "2"};
  d.chrLen = {12345.678, 0.1 + 0.2};
  d.nMarkPerChr = {1, 1};
  d.markName = {"a", "b"};
  d.markChr = {0, 1};
  d.markPos = {12345.678, 0.1 + 0.2};
  for (int i = 0; i < 20; ++i) {
    // Values of every width, as R/qtl's own example crosses hold them.
    d.trait.push_back(i == 3 ? 0.0 : i % 2 ? 6.925125549360334 * i : 1.0 / (i + 1));
    d.traitMissing.push_back(i == 3);
  }
  d.geno.assign(40, kGenoAB);
  // Entry 0 is marker a's first progeny, so the progeny text starts with "a -1".
  d.geno[0] = kGenoMissing;
  // Entry 21 is marker b's second progeny. In the token list after "a -1", that is second[21],
  // because indices 0 .. 18 hold marker a's remaining codes, 19 holds "b" and 20 holds b's first
  // code.
  d.geno[21] = kGenoBB;
  return d;
}

TEST(EngineFiles, TextsKeepTheirTokensApartAndExact) {
  const DataSet d = tenFamilies();
  const std::string ped = pedigreeText(d);
  const std::string head =
      "Type_of_inbred_cross          BC1\n\nNumber_Of_mapping_families    10\n"
      "Number_Of_founder_pParents    11\n\n";
  EXPECT_EQ(ped.substr(0, head.size()), head);
  // The family label keeps a fixed width, so family 9 is written as "Family_9" and family 10 as
  // "Family10". The parents are 8 and 9 for family 9, and 9 and 10 for family 10.
  EXPECT_NE(ped.find("\nFamily_9_structures       2     8     9\n"), std::string::npos);
  EXPECT_NE(ped.find("\nFamily10_structures       2     9    10\n"), std::string::npos);

  // Positions read back as the same doubles, however many digits they need.
  EXPECT_EQ(genomeText(d), "   1   1  a  12345.678\n   2   2  b  0.30000000000000004\n\n -999\n");
  // The first marker line is "a", then the gap and "12" for each family.
  EXPECT_EQ(f1Text(d).substr(0, 12), "a  12  12  1");

  std::istringstream markers(progenyMarkerText(d));
  std::string label, code;
  markers >> label >> code;
  EXPECT_EQ(label + " " + code, "a -1");
  std::vector<std::string> second;
  while (markers >> code) second.push_back(code);
  ASSERT_EQ(second.size(), 40u);  // the first record's 19 further codes, label b, 20 codes
  EXPECT_EQ(second[19], "b");
  EXPECT_EQ(second[21], "22");

  // The engine's own reader takes every value back exactly: no two touch.
  std::vector<double> back;
  const formats::Status read = formats::readTraits(traitText(d), "pheno.txt", d.famSize, back);
  ASSERT_TRUE(read.ok()) << read.message;
  ASSERT_EQ(back.size(), 20u);
  // The missing individual comes back as the value kMissingTrait, which is 999.
  EXPECT_EQ(back[3], 999.0);
  for (int i = 0; i < 20; ++i) {
    if (i != 3) {
      EXPECT_EQ(back[i], d.trait[i]) << i;
    }
  }
}

TEST(EngineFiles, WideListElementsStaySeparateTokens) {
  // The lengths and marker counts are chosen wide enough, for example 100000 markers, to check
  // that neighbouring list elements never run together in the settings text.
  engine::AnalysisSettings set;
  set.genomeFile = "genome.txt";
  set.f1MarkerFile = "f1.txt";
  set.progenyMarkerFile = "markers.txt";
  set.traitFile = "pheno.txt";
  set.pedigreeFile = "pedigree.txt";
  set.crossType = formats::CrossType::BC1;
  set.mcmcType = formats::McmcType::metropolisHastings;
  set.nChr = 3;
  set.chrLen = {12345.5, 9999.25, 7};
  set.nMarkPerChr = {100000, 2, 3};
  set.nQtlPerChr = {1, 1, 0};
  set.nQTL = 2;
  set.qDist = {1234.5, 9999.125};
  set.nAl = {4, 4};
  set.sigQ = {0.5, 0.25};
  set.aTypeOn = {1, 1, 0};
  set.nMeta = 1;
  set.burnIn = 100;
  set.nIter = 1000;
  set.thin = 10;
  set.binRes = 2;
  const std::string text = settingsText(set);
  // The three chromosome lengths are written as separate tokens after the label, each in its
  // shortest exact form, so 7 appears without decimals.
  EXPECT_NE(text.find("__Length_of__Chromosomes             12345.5 9999.25     7\n"),
            std::string::npos)
      << text;
  formats::TokenReader tok("multAl_in.txt", text);
  engine::AnalysisSettings back;
  std::ostringstream out;
  ASSERT_TRUE(formats::readSettingsHead(tok, back, out).ok());
  const formats::Status s = formats::readSettingsBody(tok, back);
  ASSERT_TRUE(s.ok()) << s.message;
  EXPECT_EQ(back.chrLen, set.chrLen);
  EXPECT_EQ(back.nMarkPerChr, set.nMarkPerChr);
  EXPECT_EQ(back.qDist, set.qDist);
  // sigQ is written only through qtlVar, as 0.25 and 0.0625, and the test expects it to read back
  // as 0.5 and 0.25.
  EXPECT_EQ(back.sigQ, set.sigQ);
}

}  // namespace
}  // namespace rqtl
