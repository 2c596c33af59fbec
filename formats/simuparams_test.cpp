/*
 * Checks that readSimuParams and simuParamsText agree with each other and with the simulation
 * dialog's run file. The dialog's text must read into the settings of sample(), and writing those
 * settings must give the same text back byte for byte. Every mix of the four y/n switches must
 * round-trip in both file kinds. An optional file name that is out of step with its switch, and
 * names with path parts, must be refused. The column helpers listElem, fmtReal and scalarLine are
 * pinned by exact strings. All reads go through read(), so the messages checked are in the
 * simulator's wording.
 */
#include "formats/simuparams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/paramlines.h"

namespace formats {
namespace {

// A run file as the simulation dialog writes it, with both allele files off.
const char kRunFile[] =
    "Genome_infomation_file          genome.txt\n"
    "F1_marker_genotype_file         f1.txt\n"
    "Progeny_marker_file             markers.txt\n"
    "Progeny_trait__file             pheno.txt\n"
    "Pedigree_structure_file         pedigree.txt\n"
    "\n"
    "Sample_alleles_for_parents?     n\n"
    "Input_Allele_value_from_file?   n\n"
    "Input_Allele_conf_from_file?    n\n"
    "Save_simulaiton_log_files?      y\n"
    "\n"
    "Random_number_generator_seed    -31\n"
    "Residual_phenotypic_variance    0.6\n"
    "\n"
    "Number_Of__Chromosomes          2\n"
    "Length_of__Chromosomes         60    30\n"
    "Number_of_mrks_per_chr          4     3\n"
    "Number_of_QTLs_per_chr          2     1\n"
    "Chromo_position_of_QTL          0    30    15\n"
    "Number_of_alleles_at_QTL        3     2     3\n"
    "Additive_variance_of_QTL      0.3   0.2   0.1\n";

// Holds the settings that kRunFile spells out. The derived totals nMarkTot, nQtlTot and genomeLen
// are left unset, and expectSame does not compare them.
SimulationParams sample() {
  SimulationParams p;
  p.genomeFile = "genome.txt";
  p.f1File = "f1.txt";
  p.markerFile = "markers.txt";
  p.traitFile = "pheno.txt";
  p.pedigreeFile = "pedigree.txt";
  p.saveLogs = true;
  p.seed = -31;
  p.residualVar = 0.6;
  p.nChr = 2;
  p.chrLen = {60, 30};
  p.nMarkPerChr = {4, 3};
  p.nQtlPerChr = {2, 1};
  // QTL lists run over all chromosomes in order: nQtlPerChr {2, 1} puts QTLs at 0 and 30 on the
  // first chromosome and at 15 on the second. nAllele and qtlVar likewise hold 2 + 1 = 3 entries.
  p.qtlPos = {0, 30, 15};
  p.nAllele = {3, 2, 3};
  p.qtlVar = {0.3, 0.2, 0.1};
  return p;
}

// Reports the file as kSimuParamFileName in simulator-style messages. error is copied even on
// success, when it is empty, so callers can stream it after any failed assertion.
bool read(const std::string& text, SimulationParams& p, SimuFileKind kind, std::string& error) {
  TokenReader r(kSimuParamFileName, text, formats::MessageStyle::simulation);
  const bool ok = readSimuParams(r, p, kind);
  error = r.error();
  return ok;
}

// Compares every stored setting, including the optional file names and the cross code, but not the
// totals the reader derives.
void expectSame(const SimulationParams& a, const SimulationParams& b, const std::string& name) {
  EXPECT_EQ(a.genomeFile, b.genomeFile) << name;
  EXPECT_EQ(a.f1File, b.f1File) << name;
  EXPECT_EQ(a.markerFile, b.markerFile) << name;
  EXPECT_EQ(a.traitFile, b.traitFile) << name;
  EXPECT_EQ(a.pedigreeFile, b.pedigreeFile) << name;
  EXPECT_EQ(a.defaultCrossCode, b.defaultCrossCode) << name;
  EXPECT_EQ(a.sampleAlleles, b.sampleAlleles) << name;
  EXPECT_EQ(a.valuesFromFile, b.valuesFromFile) << name;
  EXPECT_EQ(a.valueFile, b.valueFile) << name;
  EXPECT_EQ(a.confFromFile, b.confFromFile) << name;
  EXPECT_EQ(a.confFile, b.confFile) << name;
  EXPECT_EQ(a.saveLogs, b.saveLogs) << name;
  EXPECT_EQ(a.seed, b.seed) << name;
  EXPECT_EQ(a.residualVar, b.residualVar) << name;
  EXPECT_EQ(a.nChr, b.nChr) << name;
  EXPECT_EQ(a.chrLen, b.chrLen) << name;
  EXPECT_EQ(a.nMarkPerChr, b.nMarkPerChr) << name;
  EXPECT_EQ(a.nQtlPerChr, b.nQtlPerChr) << name;
  EXPECT_EQ(a.qtlPos, b.qtlPos) << name;
  EXPECT_EQ(a.nAllele, b.nAllele) << name;
  EXPECT_EQ(a.qtlVar, b.qtlVar) << name;
}

TEST(SimuParams, ReadsAndWritesTheDialogsRunFileByteForByte) {
  SimulationParams p;
  std::string error;
  ASSERT_TRUE(read(kRunFile, p, SimuFileKind::run, error)) << error;
  expectSame(p, sample(), "run file");
  // The reader derives the totals from the per-chromosome lists: markers 4 + 3 = 7, QTLs 2 + 1 =
  // 3, and genome length 60 + 30 = 90.
  EXPECT_EQ(p.nMarkTot, 7);
  EXPECT_EQ(p.nQtlTot, 3);
  EXPECT_EQ(p.genomeLen, 90);
  // An exact match pins the writer's column widths and blank lines, not only the values.
  EXPECT_EQ(simuParamsText(p, SimuFileKind::run), kRunFile);
}

// Every combination of the conditional entries, in both files: the writer's
// text read by the reader gives back the same settings, and each optional
// line is present exactly when its condition holds.
TEST(SimuParams, EveryCombinationOfConditionalEntriesRoundTrips) {
  for (const SimuFileKind kind : {SimuFileKind::run, SimuFileKind::defaults}) {
    // Bit 0 sets sampleAlleles, bit 1 valuesFromFile, bit 2 confFromFile and bit 3 saveLogs. For
    // example, bits = 6 turns on both file switches with logs off.
    for (int bits = 0; bits < 16; ++bits) {
      SimulationParams p = sample();
      p.sampleAlleles = bits & 1;
      p.valuesFromFile = bits & 2;
      p.confFromFile = bits & 4;
      p.saveLogs = bits & 8;
      if (p.valuesFromFile) p.valueFile = "values.txt";
      if (p.confFromFile) p.confFile = "conf.txt";
      // In the defaults kind the cross code cycles through 1 to 4 (bits = 6 gives 3), so every
      // code value is written and read back.
      if (kind == SimuFileKind::defaults) {
        p.genomeFile = "genome";
        p.defaultCrossCode = 1 + bits % 4;
      }
      const std::string name =
          std::string(kind == SimuFileKind::run ? "run " : "default ") + std::to_string(bits);
      const std::string text = simuParamsText(p, kind);
      SimulationParams back;
      std::string error;
      ASSERT_TRUE(read(text, back, kind, error)) << name << ": " << error;
      expectSame(back, p, name);
      EXPECT_EQ(text.find(kSimuValueFileLabel) != std::string::npos, p.valuesFromFile) << name;
      EXPECT_EQ(text.find(kSimuConfFileLabel) != std::string::npos, p.confFromFile) << name;
      // The cross code line, followed by a blank line, must appear in defaults text and must be
      // absent from run text.
      EXPECT_EQ(text.find(std::string(kSimuCrossLabel) + "          " +
                          std::to_string(p.defaultCrossCode) + "\n\n") != std::string::npos,
                kind == SimuFileKind::defaults)
          << name;
    }
  }
}

TEST(SimuParams, OptionalNameOutOfStepWithItsSwitchIsMisreadAndRefused) {
  // A value file name written although its switch is off shifts every later
  // entry by two tokens: the reader stops at the first value that cannot be.
  SimulationParams p = sample();
  p.valuesFromFile = true;
  p.valueFile = "values.txt";
  std::string text = simuParamsText(p, SimuFileKind::run);
  const std::string on = std::string(kSimuValuesSwitchLabel) + "   y";
  // Only the switch letter is flipped to n; the value file name stays in the text, so the reader
  // meets a name where it expects the next switch.
  text.replace(text.find(on), on.size(), std::string(kSimuValuesSwitchLabel) + "   n");
  SimulationParams back;
  std::string error;
  EXPECT_FALSE(read(text, back, SimuFileKind::run, error));
  // The misplaced name reaches readLetter as a token longer than one character, which gives this
  // wording.
  EXPECT_NE(error.find("must be a single letter"), std::string::npos) << error;
}

TEST(SimuParams, RunFileNamesMustStayInTheWorkingDirectory) {
  // The names are a parent-directory path, a subdirectory path, a bare "..", and a backslash
  // separator. The writer puts each out unchanged, and only the reader refuses them.
  for (const char* name : {"../pheno.txt", "data/pheno.txt", "..", "a\\b"}) {
    SimulationParams p = sample();
    p.traitFile = name;
    const std::string text = simuParamsText(p, SimuFileKind::run);
    SimulationParams back;
    std::string error;
    EXPECT_FALSE(read(text, back, SimuFileKind::run, error)) << name;
    EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
  }
}

TEST(SimuParams, ListElementsStayApartAndZeroIsNeverNegative) {
  SimulationParams p = sample();
  p.nChr = 1;
  // A six-character value fills its field, so listElem adds one blank. "1000.5" is written as "
  // 1000.5" and stays apart from the label padding.
  p.chrLen = {1000.5};
  p.nMarkPerChr = {123456};
  p.nQtlPerChr = {0};
  p.qtlPos.clear();
  p.nAllele.clear();
  p.qtlVar.clear();
  // Negative zero must be written as "0", never "-0".
  p.residualVar = -0.0;
  const std::string text = simuParamsText(p, SimuFileKind::run);
  EXPECT_NE(text.find("Length_of__Chromosomes      1000.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Number_of_mrks_per_chr      123456\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Residual_phenotypic_variance    0\n"), std::string::npos) << text;
  // An empty list still writes its label and padding, then the line end with no elements.
  EXPECT_NE(text.find("\nChromo_position_of_QTL     \n"), std::string::npos) << text;
  SimulationParams back;
  std::string error;
  ASSERT_TRUE(read(text, back, SimuFileKind::run, error)) << error;
  EXPECT_EQ(back.chrLen, p.chrLen);
  EXPECT_EQ(back.nMarkPerChr, p.nMarkPerChr);
  // nQtlPerChr {0} gives a total of 0, so the empty QTL lists are read back without error.
  EXPECT_EQ(back.nQtlTot, 0);
}

TEST(ParamLines, ElementsFillTheirFieldOrGetOneBlank) {
  // Elements are right-aligned in six characters. Those of six or more characters, such as
  // "123456" or "1234567", get exactly one leading blank.
  const std::pair<const char*, const char*> cases[] = {
      {"5", "     5"},       {"75.5", "  75.5"},  {"12345", " 12345"},
      {"123456", " 123456"}, {"1e+06", " 1e+06"}, {"1234567", " 1234567"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(listElem(text), want) << text;
  EXPECT_EQ(fmtReal(-0.0), "0");
  EXPECT_EQ(fmtReal(150.0), "150");
  EXPECT_EQ(fmtReal(1e6), "1e+06");
  // A label longer than its field of 8 is followed directly by the value, with no blank.
  EXPECT_EQ(scalarLine("a_label_longer_than_its_field", 8, "v"),
            "a_label_longer_than_its_fieldv\n");
}

}  // namespace
}  // namespace formats
