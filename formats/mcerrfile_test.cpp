/*
 * Checks the Monte-Carlo error file's writer and reader. It pins the exact text of headers and
 * block lines. It checks that sections built by mcErrHeader and mcErrBlockLines read back through
 * readMcErrFile with the same values. It checks that malformed text yields a message naming the
 * offending line. The round-trip test joins several sections into one text in sequence, as a
 * meta-run appends them, so the reader must split sections at each header.
 */
#include "formats/mcerrfile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace formats {
namespace {

TEST(McErrFile, HeaderAndBlockLayout) {
  // The kNoQtl header ignores nPar 3: no founder columns follow, and the label line ends after
  // Sig(e), six labels of 10 characters each.
  EXPECT_EQ(mcErrHeader(kNoQtl, 3),
            "\n=========================  new analysis_0  =========================\n\n"
            "    likeMu       QTL       Pos       nAl    Sig(q)    Sig(e)\n\n");
  // substr(71) skips the leading empty line, the 68-character separator with its line end and the
  // empty line after it (1 + 69 + 1), so the comparison starts at the labels; with nPar 2 the
  // founder numbers 1 and 2 follow in 12 characters each.
  EXPECT_EQ(mcErrHeader(kMultiAllelic, 2).substr(71),
            "    likeMu       QTL       Pos       nAl    Sig(q)    Sig(e)"
            "           1           2\n\n");
  // The McErrQtl fields are given in the order pos, nAl, sigQ, founderValue. likeMu -119.4949
  // truncated to 2 decimals becomes -119.49, and position 10.009 becomes 10.00, written "10".
  McErrBlock b{-119.4949, 0.5, {{10.009, 2.5, 0.25, {0.1, -0.1}}, {100, 3, 0.5, {-0.25, 0.25}}}};
  // hasNAl and hasSigQ are false, so "na" replaces 2.5 and 0.25 although the block holds them.
  // singleVar puts allSig 0.5 on the first line and "0" on the second. likeMu is blank on the
  // second line.
  EXPECT_EQ(
      mcErrBlockLines({kMultiAllelic, 2, false, false, true}, b),
      "   -119.49         1        10        na        na       0.5         0.1        -0.1\n"
      "                   2       100        na        na         0       -0.25        0.25\n");
  // kNoQtl writes one line whatever QTL slots the block holds: likeMu, four "na", then allSig
  // because singleVar is set.
  EXPECT_EQ(mcErrBlockLines({kNoQtl, 0, true, true, true}, b),
            "   -119.49        na        na        na        na       0.5\n");
  b.qtl.clear();
  // An analysis with QTL whose block ends with no QTL writes nothing, so the reader later sees no
  // block for it.
  EXPECT_EQ(mcErrBlockLines({kFounderAlleles, 2, false, true, false}, b), "");  // no QTL, no line
}

// Sections of every kind in one file, as a meta-run with analyses 0, 1 and 2
// writes them: with and without the residual variance column, allele numbers
// and QTL variances present or "na", blocks holding different numbers of QTL.
TEST(McErrFile, SectionsReadBackAsWritten) {
  auto q = [](double pos, double nAl, double sigQ, std::vector<double> v) {
    return McErrQtl{pos, nAl, sigQ, std::move(v)};
  };
  struct Section {
    McErrLayout layout;
    std::vector<McErrBlock> blocks;
  };
  // The values are binary fractions with at most 2 decimals where the file keeps 2 and at most 4
  // elsewhere, so truncation loses nothing and doubles can be compared exactly. The last section
  // is a header with no blocks.
  const std::vector<Section> sections = {
      {{kNoQtl, 0, false, false, true}, {{-120.5, 0.75, {}}, {-119.25, 1.5, {}}}},
      {{kNoQtl, 0, false, false, false}, {{-120.5, 0, {}}}},
      {{kMultiAllelic, 3, true, true, true},
       {{-100.25, 0.5, {q(10.5, 2.25, 0.125, {0.5, 0.25, -0.75})}},
        {-99.75,
         0.625,
         {q(12, 2, 0.25, {0, 0, 0}), q(140.5, 3, 0.0625, {1, -0.5, -0.5}),
          q(0, 1, 0, {0, 0, 0})}}}},
      {{kMultiAllelic, 2, false, true, false}, {{-98.5, 0, {q(7.25, 0, 0.5, {0.25, -0.25})}}}},
      {{kFounderAlleles, 2, true, false, true},
       {{-97.5, 0.25, {q(1.5, 1.75, 0, {1, -1}), q(2.5, 2, 0, {0.5, -0.5})}}}},
      {{kFounderAlleles, 4, false, false, false}, {}},
  };
  // The file is the concatenation of each section's header followed by its block lines, in section
  // order.
  std::string text;
  for (const Section& s : sections) {
    text += mcErrHeader(s.layout.aType, s.layout.nPar);
    for (const McErrBlock& b : s.blocks) text += mcErrBlockLines(s.layout, b);
  }
  std::istringstream in(text);
  std::vector<McErrAnalysis> back;
  // On failure the whole generated text is printed to show which line the reader rejected.
  ASSERT_EQ(readMcErrFile(in, back), "") << text;
  ASSERT_EQ(back.size(), sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    SCOPED_TRACE(i);
    const McErrLayout& l = sections[i].layout;
    const McErrAnalysis& a = back[i];
    // Layout flags can only be recovered from block lines, so a section without blocks reads them
    // back as false.
    const bool shown = !sections[i].blocks.empty();  // flags only lines can show
    EXPECT_EQ(a.aType, l.aType);
    EXPECT_EQ(a.nPar, l.nPar);
    EXPECT_EQ(a.hasNAl, l.hasNAl && shown);
    EXPECT_EQ(a.hasSigQ, l.hasSigQ && shown);
    EXPECT_EQ(a.singleVar, l.singleVar && shown);
    ASSERT_EQ(a.blocks.size(), sections[i].blocks.size());
    for (size_t k = 0; k < a.blocks.size(); ++k) {
      const McErrBlock& want = sections[i].blocks[k];
      const McErrBlock& got = a.blocks[k];
      EXPECT_EQ(got.likeMu, want.likeMu);
      // Without the residual variance column the reader leaves allSig at 0.
      EXPECT_EQ(got.allSig, l.singleVar ? want.allSig : 0.0);
      ASSERT_EQ(got.qtl.size(), want.qtl.size());
      for (size_t j = 0; j < want.qtl.size(); ++j) {
        EXPECT_EQ(got.qtl[j].pos, want.qtl[j].pos);
        // A column written as "na" reads back as 0.
        EXPECT_EQ(got.qtl[j].nAl, l.hasNAl ? want.qtl[j].nAl : 0.0);
        EXPECT_EQ(got.qtl[j].sigQ, l.hasSigQ ? want.qtl[j].sigQ : 0.0);
        EXPECT_EQ(got.qtl[j].founderValue, want.qtl[j].founderValue);
      }
    }
  }
}

TEST(McErrFile, MalformedFilesNameTheLine) {
  const std::string head0 = mcErrHeader(kNoQtl, 0);
  const std::string head1 = mcErrHeader(kMultiAllelic, 2);
  struct Case {
    std::string text;
    const char* what;
  } cases[] = {
      {"   -1.5  na na na na\n", "line 1: a line comes before the first section header"},
      {"\n=========================  new analysis_7  =========================\n",
       "line 2: the analysis type is not 0, 1 or 2"},
      {head0, ""},  // a header alone is a section without blocks
      {"\n=========================  new analysis_0  =========================\n\n",
       "line 3: the file ends before the column labels"},
      {head0 + "  -1.5  na  na  na\n", "line 6: 5 or 6 values expected, 4 found"},
      {head0 + "  -1.5  na  2  na  na\n", "line 6: \"na\" expected"},
      {head1 + "  -1.5  2  10  na  na  0.5  -0.5\n", "line 6: QTL number out of sequence"},
      {head1 + "  -1.5  1  10  na  na  0.5  -0.5\n  3  20  na  na  0.5  -0.5\n",
       "line 7: QTL number out of sequence"},
      {head1 + "  -1.5  1  10  na  na  0.5  -0.5\n  2  20  1  na  0.5  -0.5\n",
       "line 7: \"na\" columns differ from the section's first line"},
      {head1 + "  -1.5  1  10  na  na  1  0.5  -0.5\n  2  20  na  na  7  0.5  -0.5\n",
       "line 7: \"0\" expected in the residual variance column"},
      {head1 + "  -1.5  1  10  na  na  0.5  x\n", "line 6: a founder value is not a number"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::vector<McErrAnalysis> a;
    // Each expected message is the case's text between a fixed prefix and a full stop. An empty
    // what means the text must read without error.
    const std::string expected =
        *c.what ? "The Monte-Carlo error file is not in the expected layout at " +
                      std::string(c.what) + "."
                : "";
    EXPECT_EQ(readMcErrFile(in, a), expected) << c.text;
  }
}

}  // namespace
}  // namespace formats
