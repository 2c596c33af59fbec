/*
 * Tests the simulator's reading of its settings: the parameter file through
 * formats::readSimuParams, the pedigree through readPedigree, the mapping of cross tokens to codes
 * and names, and the check that output names clash neither with each other nor with inputs. Most
 * parameter texts come from the ParamSpec fixture, whose defaults form a valid file, so each case
 * changes one field and looks for a piece of the message.
 */
#include "simulator/sim_settings.h"

#include <gtest/gtest.h>

#include "simulator/test_fixtures.h"

namespace simulator {
namespace {

using testing::ParamSpec;
using testing::paramText;
using testing::pedigreeText;

// Reads text as a complete run file. The reader is named after the parameter file so messages
// carry its name, and its error is copied out so a failing test can print it.
bool readAll(const std::string& text, SimulationSettings& s, std::string& error) {
  TokenReader r(kParamFileName, text, formats::MessageStyle::simulation);
  bool ok = formats::readSimuParams(r, s, formats::SimuFileKind::run);
  error = r.error();
  return ok;
}

TEST(SimSettings, ReadsEveryItemOfAFrontEndFile) {
  ParamSpec p;
  p.values = 'y';
  p.valueFile = "myvals.txt";
  // A capital Y still switches the logs on.
  p.logs = 'Y';
  p.seed = "-123";
  p.residual = "0.4";
  p.nChr = "2";
  p.len = {"150", "75.5"};
  p.marks = {"16", "8"};
  p.qtlCount = {"2", "1"};
  p.qtlPos = {"10", "75", "0"};
  p.nAllele = {"4", "2", "1"};
  p.qtlVar = {"0.1", "0.2", "0"};
  SimulationSettings s;
  std::string error;
  ASSERT_TRUE(readAll(paramText(p), s, error)) << error;
  EXPECT_EQ(s.genomeFile, "genome.txt");
  EXPECT_EQ(s.pedigreeFile, "pedigree.txt");
  EXPECT_FALSE(s.sampleAlleles);
  EXPECT_TRUE(s.valuesFromFile);
  EXPECT_EQ(s.valueFile, "myvals.txt");
  EXPECT_FALSE(s.confFromFile);
  EXPECT_TRUE(s.saveLogs);
  EXPECT_EQ(s.seed, -123);
  EXPECT_EQ(s.residualVar, 0.4);
  EXPECT_EQ(s.nChr, 2);
  EXPECT_EQ(s.chrLen, (std::vector<double>{150, 75.5}));
  EXPECT_EQ(s.nMarkTot, 24);
  EXPECT_EQ(s.nQtlTot, 3);
  EXPECT_EQ(s.genomeLen, 225.5);
  EXPECT_EQ(s.qtlPos, (std::vector<double>{10, 75, 0}));
  EXPECT_EQ(s.nAllele, (std::vector<int>{4, 2, 1}));
  EXPECT_EQ(s.qtlVar, (std::vector<double>{0.1, 0.2, 0}));
}

// Pairs are label then value: a to e are the five file names, f to j the switches with i as the
// configuration file, k the seed 5, l the residual, m one chromosome, n its length 10, o its 2
// markers and p 0 QTL. That leaves q, r and s as the labels of three empty lists.
TEST(SimSettings, OptionalFileNamesFollowTheirSwitchesAndLabelsAreNotCompared) {
  // The configuration file name is read only when its switch is on; any
  // token serves as a label.
  std::string text =
      "a g.txt b f.txt c m.txt d t.txt e p.txt f n g n h y i conf.txt j n k 5 l 1 "
      "m 1 n 10 o 2 p 0 q r s";
  SimulationSettings s;
  std::string error;
  ASSERT_TRUE(readAll(text, s, error)) << error;
  EXPECT_TRUE(s.confFromFile);
  EXPECT_EQ(s.confFile, "conf.txt");
  EXPECT_EQ(s.valueFile, "");
  EXPECT_EQ(s.seed, 5);
  EXPECT_EQ(s.nMarkTot, 2);
}

TEST(SimSettings, RefusesMalformedOrOutOfRangeEntries) {
  struct Case {
    const char* name;
    void (*change)(ParamSpec&);
    const char* message;
  };
  const Case cases[] = {
      {"switch word",
       [](ParamSpec& p) {
         // With the sample switch written as capital Y, the stray word on the seed line is what
         // the reader meets as the seed, and the message quotes it.
         p.sample = 'Y';
         p.seed = "yes 5";
       },
       "the random number seed is not a whole number: \"yes\""},
      {"seed", [](ParamSpec& p) { p.seed = "12x"; }, "line 12: the random number seed is not"},
      {"path", [](ParamSpec& p) { p.traits = "../pheno.txt"; }, "plain file name"},
      {"residual", [](ParamSpec& p) { p.residual = "-1"; }, "residual variance must be at least 0"},
      {"huge residual", [](ParamSpec& p) { p.residual = "1.1e200"; },
       "residual variance must be at most 1e+200"},
      {"no chromosome", [](ParamSpec& p) { p.nChr = std::string(1, '0'); }, "at least 1"},
      {"length 0", [](ParamSpec& p) { p.len = {"0"}; }, "length of chromosome 1 must be above 0"},
      {"no marker", [](ParamSpec& p) { p.marks = {"0"}; }, "markers on chromosome 1 must be at"},
      {"QTL count", [](ParamSpec& p) { p.qtlCount = {"-1"}; }, "QTL on chromosome 1 must be at"},
      {"position",
       [](ParamSpec& p) {
         // One QTL at 100.5 cM on the default chromosome of length 100, so its position falls
         // outside.
         p.qtlCount = {"1"};
         p.qtlPos = {"100.5"};
         p.nAllele = {"2"};
         p.qtlVar = {"1"};
       },
       "position of QTL 1 must lie within its chromosome"},
      {"no allele",
       [](ParamSpec& p) {
         // Zero alleles and 2.5 alleles below both get the same message.
         p.qtlCount = {"1"};
         p.qtlPos = {"5"};
         p.nAllele = {"0"};
         p.qtlVar = {"1"};
       },
       "alleles of QTL 1 must be a whole number"},
      {"half allele",
       [](ParamSpec& p) {
         p.qtlCount = {"1"};
         p.qtlPos = {"5"};
         p.nAllele = {"2.5"};
         p.qtlVar = {"1"};
       },
       "alleles of QTL 1 must be a whole number"},
      {"variance",
       [](ParamSpec& p) {
         p.qtlCount = {"1"};
         p.qtlPos = {"5"};
         p.nAllele = {"2"};
         p.qtlVar = {"-0.1"};
       },
       "additive variance of QTL 1 must be at least 0"},
      {"huge variance",
       [](ParamSpec& p) {
         p.qtlCount = {"1"};
         p.qtlPos = {"5"};
         p.nAllele = {"2"};
         p.qtlVar = {"1e300"};
       },
       "additive variance of QTL 1 must be at most 1e+200"},
      {"short file",
       [](ParamSpec& p) {
         // Two QTL but only one position: the next line's label is read as the second position and
         // quoted in the message.
         p.qtlCount = {"2"};
         p.qtlPos = {"5"};
       },
       "the position of QTL 2 is not a number: \"Number_of_alleles_at_QTL\""},
      {"infinite", [](ParamSpec& p) { p.len = {"inf"}; }, "is not a number"},
  };
  // A fresh default spec per case, so only that case's change differs from a valid file.
  for (const Case& c : cases) {
    ParamSpec p;
    c.change(p);
    SimulationSettings s;
    std::string error;
    EXPECT_FALSE(readAll(paramText(p), s, error)) << c.name;
    // The case name, and the actual message, are printed if the expected piece is absent.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

// Three founders, family 2 has no progeny and the same founder twice; both are accepted.
TEST(SimSettings, ReadsAndChecksThePedigree) {
  SimulationSettings s;
  TokenReader ok("pedigree.txt", pedigreeText("F2", 3, {{10, 0, 1}, {0, 2, 2}}),
                 formats::MessageStyle::simulation);
  ASSERT_TRUE(readPedigree(ok, s)) << ok.error();
  EXPECT_EQ(s.crossToken, "F2");
  EXPECT_EQ(s.nFam, 2);
  EXPECT_EQ(s.nPar, 3);
  EXPECT_EQ(s.famSize, (std::vector<int>{10, 0}));
  EXPECT_EQ(s.parent2, (std::vector<int>{1, 2}));

  // In order: no families, no founders, a negative size, parent index 3 when only 0 to 2 exist, a
  // negative parent, and a raw text whose single-token labels claim two families but give one.
  const std::pair<std::string, const char*> bad[] = {
      {pedigreeText("F2", 3, {}), "number of families must be at least 1"},
      {pedigreeText("F2", 0, {{4, 0, 0}}), "founder parents must be at least 1"},
      {pedigreeText("F2", 3, {{-1, 0, 1}}), "size of family 1 must be at least 0"},
      {pedigreeText("F2", 3, {{5, 0, 1}, {5, 1, 3}}), "second parent of family 2 must be"},
      {pedigreeText("F2", 3, {{5, -1, 1}}), "first parent of family 1 must be"},
      {"T F2 N 2 P 2 F1 5 0 1", "pedigree.txt ends before the label of family 2"},
  };
  for (const auto& [text, message] : bad) {
    SimulationSettings t;
    TokenReader r("pedigree.txt", text, formats::MessageStyle::simulation);
    EXPECT_FALSE(readPedigree(r, t));
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
  }
}

// Only the first character counts for D and F ("Dx" is 1, "f" is 4). For B the third character
// must be 1 or 2, so "BC3", "B" and "BC" give 0, as does RIL.
TEST(SimSettings, CrossCodeFromToken) {
  const std::pair<const char*, int> cases[] = {
      {"DHL", 1}, {"d", 1}, {"Dx", 1},  {"BC1", 2}, {"bx1", 2}, {"BC2", 3}, {"bc2", 3},
      {"F2", 4},  {"f", 4}, {"RIL", 0}, {"BC3", 0}, {"B", 0},   {"BC", 0},  {"x", 0},
  };
  for (const auto& [token, code] : cases) EXPECT_EQ(crossCodeFromToken(token), code) << token;
  EXPECT_STREQ(crossNameOfCode(2), "BC1");
  EXPECT_STREQ(crossNameOfCode(4), "F2");
}

TEST(SimSettings, OutputsMustNotClashWithEachOtherOrWithInputs) {
  auto base = [] {
    SimulationSettings s;
    s.genomeFile = "g.txt";
    s.f1File = "f.txt";
    s.markerFile = "m.txt";
    s.traitFile = "t.txt";
    s.pedigreeFile = "p.txt";
    return s;
  };
  EXPECT_EQ(checkOutputNames(base()), "");

  SimulationSettings s = base();
  // Genome and trait clash; the file earlier in checkOutputNames' list is named first.
  s.traitFile = "g.txt";
  EXPECT_EQ(checkOutputNames(s), "the genome file and the trait file have the same name: g.txt");
  s = base();
  s.markerFile = "p.txt";
  EXPECT_NE(checkOutputNames(s).find("would overwrite the pedigree file"), std::string::npos);
  s = base();
  // An output named like the parameter file would overwrite it.
  s.genomeFile = "simuAl_in.txt";
  EXPECT_NE(checkOutputNames(s).find("would overwrite the parameter file"), std::string::npos);
  s = base();
  // With logs on, log names join the outputs, so a data file named like a log clashes.
  s.saveLogs = true;
  s.f1File = "logErr.txt";
  EXPECT_NE(checkOutputNames(s).find("same name: logErr.txt"), std::string::npos);
  s = base();
  // The value file shares the F1 file's name; data outputs are compared with the allele inputs.
  s.valuesFromFile = true;
  s.valueFile = "f.txt";
  EXPECT_NE(checkOutputNames(s).find("would overwrite the allele value file"), std::string::npos);
  // A value log read back as the allele value file may be rewritten.
  s = base();
  // Logs come after the four data files in checkOutputNames, and only those four are compared with
  // allele inputs, so this passes.
  s.saveLogs = s.valuesFromFile = true;
  s.valueFile = "logAV.txt";
  EXPECT_EQ(checkOutputNames(s), "");
}

}  // namespace
}  // namespace simulator
