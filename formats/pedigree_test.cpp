/*
 * Tests the pedigree file. Text from pedigreeText must read back unchanged in both message styles,
 * and its columns must match a literal layout. Out-of-range values must produce each style's
 * wording with file and line. readPedigreeHead must leave 0 where a head number is missing or
 * malformed.
 */
#include "formats/pedigree.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

// Each inner vector is {size, parent1, parent2}; nFam is the number of inner vectors.
PedigreeFile pedigree(const std::string& cross, int nPar, std::vector<std::vector<int>> fams) {
  PedigreeFile p;
  p.crossToken = cross;
  p.nFam = static_cast<int>(fams.size());
  p.nPar = nPar;
  for (const auto& f : fams) {
    p.famSize.push_back(f[0]);
    p.parent1.push_back(f[1]);
    p.parent2.push_back(f[2]);
  }
  return p;
}

void expectSame(const PedigreeFile& a, const PedigreeFile& b) {
  EXPECT_EQ(a.crossToken, b.crossToken);
  EXPECT_EQ(a.nFam, b.nFam);
  EXPECT_EQ(a.nPar, b.nPar);
  EXPECT_EQ(a.famSize, b.famSize);
  EXPECT_EQ(a.parent1, b.parent1);
  EXPECT_EQ(a.parent2, b.parent2);
}

TEST(PedigreeFile, WriterTextReadsBackInBothStyles) {
  std::vector<std::vector<int>> ten;
  // Ten families, so the tenth gets the label without underscore; parents f and 11 are all below
  // nPar 12.
  for (int f = 0; f < 10; ++f) ten.push_back({100 * f, f, 11});
  // The BC1 case has a family of size 0 and a size of 9 digits, wider than kPedSizeWidth 8, which
  // right() must still separate by one blank.
  const PedigreeFile cases[] = {
      pedigree("DHL", 2, {{50, 0, 1}}),
      pedigree("BC1", 3, {{0, 2, 2}, {123456789, 1, 0}}),
      pedigree("RIL", 12, ten),
  };
  for (const PedigreeFile& ped : cases) {
    const std::string text = pedigreeText(ped);
    for (MessageStyle style : {MessageStyle::analysis, MessageStyle::simulation}) {
      TokenReader tok("pedigree.txt", text, style);
      PedigreeFile back;
      // readPedigree runs with its default maxPar, so only nPar >= 1 is checked.
      ASSERT_TRUE(readPedigree(tok, back).ok()) << tok.error();
      expectSame(back, ped);
      const PedigreeHead head = readPedigreeHead(text);
      EXPECT_EQ(head.crossToken, ped.crossToken);
      EXPECT_EQ(head.nFam, ped.nFam);
      EXPECT_EQ(head.nPar, ped.nPar);
    }
  }
}

TEST(PedigreeFile, WriterLaysOutFixedFields) {
  // The family label has 19 characters, more than kPedFamilyLabelWidth 16, so it stays uncut. Then
  // "50" in width 8 gets 6 blanks and each parent in width 6 gets 5.
  EXPECT_EQ(pedigreeText(pedigree("F2", 4, {{50, 0, 1}})),
            "Type_of_inbred_cross          F2\n"
            "\n"
            "Number_Of_mapping_families    1\n"
            "Number_Of_founder_pParents    4\n"
            "\n"
            "Family_1_structures      50     0     1\n");
  EXPECT_EQ(pedigreeFamilyLabel(9), "Family10_structures");
  EXPECT_EQ(famName(0), "Family_1");
}

TEST(PedigreeFile, RefusesOutOfRangeValuesInEachWording) {
  struct Case {
    const char* text;
    int maxPar;
    const char* analysis;
    const char* simulation;
  };
  // Labels are single letters because the reader does not check label text. maxPar 100 shows the
  // upper bound in the analysis wording, and the last case runs out of tokens before the second
  // family.
  const Case cases[] = {
      {"c F2 n 0 p 2", 100,
       "  Error in file p.txt, line 1: the number of families must be at least 1",
       "p.txt, line 1: the number of families must be at least 1."},
      {"c F2 n 1 p 0", 100,
       "  Error in file p.txt, line 1: the number of founder parents must be 1 .. 100, found 0",
       "p.txt, line 1: the number of founder parents must be at least 1."},
      {"c F2 n 1 p 2\nf 5 0 2", INT_MAX,
       "  Error in file p.txt, line 2: parent2 of Family_1 must be 0 .. 1, found 2",
       "p.txt, line 2: the second parent of family 1 must be a founder index from 0 to 1."},
      {"c F2 n 1 p 2\nf -1 0 1", INT_MAX,
       "  Error in file p.txt, line 2: the size of Family_1 must be at least 0",
       "p.txt, line 2: the size of family 1 must be at least 0."},
      {"c F2 n 2 p 2\nf 5 0 1\n", INT_MAX,
       "  Error in file p.txt: the file ends before the line of Family_2",
       "p.txt ends before the label of family 2."},
  };
  for (const Case& c : cases) {
    PedigreeFile ped;
    TokenReader a("p.txt", c.text, MessageStyle::analysis);
    // The same ped is reused because readPedigree resets it on each call.
    EXPECT_EQ(readPedigree(a, ped, c.maxPar).message, c.analysis);
    TokenReader s("p.txt", c.text, MessageStyle::simulation);
    EXPECT_EQ(readPedigree(s, ped, c.maxPar).message, c.simulation);
  }
}

TEST(PedigreeFile, HeadKeepsZeroForMissingOrBadNumbers) {
  // "x3" is not a whole number, so nFam is 0 and reading stops; nPar stays 0 although "4" follows.
  const PedigreeHead cut = readPedigreeHead("Type BC2 Fams x3 Pars 4");
  EXPECT_EQ(cut.crossToken, "BC2");
  EXPECT_EQ(cut.nFam, 0);
  EXPECT_EQ(cut.nPar, 0);
  const PedigreeHead empty = readPedigreeHead("");
  EXPECT_EQ(empty.crossToken, "");
  // Only four tokens, so nFam 3 is read but the nPar token is missing and nPar stays 0.
  EXPECT_EQ(readPedigreeHead("T F2 N 3").nPar, 0);
}

}  // namespace
}  // namespace formats
