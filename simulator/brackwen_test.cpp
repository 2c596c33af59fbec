/*
 * Drives runBrackwen in the same process. Each test writes the settings and pedigree text into a
 * fresh temporary folder and feeds the console answers through an istringstream. It then checks
 * the returned status, the console transcript, what input was left unread and which files exist
 * afterwards. ParamSpec, paramText and pedigreeText from the fixtures build the inputs, and run
 * wraps a single call. The cases cover byte-exact golden output, fatal missing files, cross-type
 * re-entry, refusal of bad or oversized input before any write, finite output at extreme values,
 * and reading a value log back as input.
 */
#include "simulator/brackwen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/pedigree.h"
#include "formats/tokens.h"
#include "simulator/test_fixtures.h"

namespace simulator {
namespace {

namespace fs = std::filesystem;
using formats::readFileText;
using formats::TokenReader;
using testing::ParamSpec;
using testing::paramText;
using testing::pedigreeText;

const fs::path kTestData = SIMULATOR_TESTDATA_DIR;
// The four data files a successful run writes; the refusal tests require that none of them exists.
const char* const kDataFiles[] = {"genome.txt", "f1.txt", "markers.txt", "pheno.txt"};

// A fresh working directory per test, removed afterwards.
struct WorkDir {
  fs::path path;
  // The folder name joins the suite and test names, so tests do not share folders. remove_all
  // first clears anything left by an earlier run that did not finish.
  WorkDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() /
           (std::string("brackwen_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~WorkDir() { fs::remove_all(path); }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
  }
  std::string get(const std::string& name) const {
    std::string text;
    // A failed read records a test failure but still returns, so the caller's comparison goes on.
    EXPECT_TRUE(readFileText(path / name, text)) << name;
    return text;
  }
  bool has(const std::string& name) const { return fs::exists(path / name); }
};

struct Outcome {
  int status;
  std::string console;
  std::string restOfInput;
};

// After the run, getline up to '\0' collects everything the program left unread, which shows how
// many characters it consumed.
Outcome run(const WorkDir& dir, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  Outcome r;
  r.status = runBrackwen(in, out, dir.path);
  r.console = out.str();
  std::getline(in, r.restOfInput, '\0');
  return r;
}

// A small F2 data set with one QTL.
ParamSpec smallParams() {
  ParamSpec p;
  p.qtlCount = {"1"};
  p.qtlPos = {"45"};
  p.nAllele = {"2"};
  p.qtlVar = {"0.3"};
  return p;
}
// One F2 family of 8 progeny from founders 0 and 1, out of 2 founders.
const std::string kSmallPedigree = pedigreeText("F2", 2, {{8, 0, 1}});

TEST(Brackwen, ReproducesTheGoldenDataSetByteForByte) {
  // Two chromosomes; QTL at 0 cM, inside an interval and at an inner marker;
  // families of 12 and 23 progeny; all logs.
  const fs::path golden = kTestData / "roundtrip";
  const char* const outputs[] = {"genome.txt", "f1.txt",     "markers.txt", "pheno.txt",
                                 "logAV.txt",  "logPAV.txt", "logErr.txt"};
  WorkDir dir;
  std::string text;
  for (const char* input : {"simuAl_in.txt", "pedigree.txt"}) {
    ASSERT_TRUE(readFileText(golden / input, text));
    dir.put(input, text);
  }
  // Reruns in the same folder, overwriting the outputs. All three end keys, including no input at
  // all, must reproduce the same golden files.
  for (const char* key : {"y", "x", ""}) {  // any character ends, so does the end of input
    Outcome r = run(dir, key);
    ASSERT_EQ(r.status, 0) << r.console;
    // With SIMULATOR_UPDATE_GOLDEN set, the expected files are overwritten from this run before
    // the comparison. The checks then compare the run with itself, so the variable is meant only
    // for refreshing the golden set.
    if (std::getenv("SIMULATOR_UPDATE_GOLDEN")) {
      std::ofstream(golden / "expected" / "console.txt", std::ios::binary) << r.console;
      for (const char* name : outputs) {
        std::ofstream(golden / "expected" / name, std::ios::binary) << dir.get(name);
      }
    }
    ASSERT_TRUE(readFileText(golden / "expected" / "console.txt", text));
    EXPECT_EQ(r.console, text);
    for (const char* name : outputs) {
      ASSERT_TRUE(readFileText(golden / "expected" / name, text)) << name;
      EXPECT_EQ(dir.get(name), text) << name;
    }
  }
}

TEST(Brackwen, MissingInputFileEndsWithTheQuitPrompt) {
  struct Case {
    const char* missing;
    const char* message;
  };
  const Case cases[] = {
      {"simuAl_in.txt", "The input file is not found: simuAl_in.txt"},
      {"pedigree.txt", "The pedigree file is not found: pedigree.txt"},
      {"values.txt", "The file of allele values is not found: values.txt"},
      {"conf.txt", "The file of allele configuration is not found: conf.txt"},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    ParamSpec p = smallParams();
    // Values and configuration both come from files, so each of the four inputs is really needed
    // and each missing one is reached.
    p.values = p.conf = 'y';
    p.valueFile = "values.txt";
    p.confFile = "conf.txt";
    dir.put("simuAl_in.txt", paramText(p));
    dir.put("pedigree.txt", kSmallPedigree);
    dir.put("values.txt", "a 0.5 b -0.5");
    dir.put("conf.txt", "P0 0 P1 1");
    fs::remove(dir.path / c.missing);
    // "n" at the quit prompt reads one more character.
    Outcome r = run(dir, "n x rest");
    EXPECT_EQ(r.status, 1) << c.missing;
    const std::string tail = "\n  " + std::string(c.message) + "\n\n  Quit the program now? ";
    ASSERT_GE(r.console.size(), tail.size());
    EXPECT_EQ(r.console.substr(r.console.size() - tail.size()), tail) << r.console;
    EXPECT_EQ(r.restOfInput, " rest");
    // A missing input is reported before any data file is created.
    for (const char* name : kDataFiles) EXPECT_FALSE(dir.has(name)) << name;
  }
}

TEST(Brackwen, CrossTypeTokenAndItsSingleReentry) {
  struct Case {
    const char* token;
    const char* input;
    int status;
    bool prompted;
    const char* shown;  // display name, or the fatal message
  };
  // f2 and bx1 are accepted and shown as written. RIL and BC3 get the re-entry prompt: 2 is shown
  // as BC1 and 1 as DHL. For 7, "abc" or end of input the run ends with status 1 after that single
  // prompt.
  const Case cases[] = {
      {"f2", "y", 0, false, "  Type of simulated inbred crosses:  f2\n"},
      {"bx1", "y", 0, false, "  Type of simulated inbred crosses:  bx1\n"},
      {"RIL", "2 y", 0, true, "  Type of simulated inbred crosses:  BC1\n"},
      {"BC3", "1 y", 0, true, "  Type of simulated inbred crosses:  DHL\n"},
      {"RIL", "7", 1, true, "must be 1, 2, 3 or 4."},
      {"RIL", "abc", 1, true, "missing or not a number."},
      {"RIL", "", 1, true, "missing or not a number."},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    dir.put("simuAl_in.txt", paramText(smallParams()));
    dir.put("pedigree.txt", pedigreeText(c.token, 2, {{8, 0, 1}}));
    Outcome r = run(dir, c.input);
    EXPECT_EQ(r.status, c.status) << c.token << " " << c.input;
    const std::string prompt =
        "\n\n  The type of inbred crosses is not corect.\n    1 = double haploid lines;\n"
        "    2 = back crosses from F1 X parent 1\n    3 = back crosses from F1 X parent 2\n"
        "    4 = crosses from selfing of F1 hybrids\n"
        "  Please re-enter a code for type of inbred-crosses:  ";
    // The prompt must match character for character, including its spelling.
    EXPECT_EQ(r.console.find(prompt) != std::string::npos, c.prompted) << c.token;
    EXPECT_NE(r.console.find(c.shown), std::string::npos) << r.console;
    // genome.txt exists exactly when the run succeeded.
    EXPECT_EQ(dir.has("genome.txt"), c.status == 0);
  }
}

TEST(Brackwen, BadInputIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    void (*change)(ParamSpec&);
    const char* message;
  };
  // The cases are a QTL at 101 cM, beyond the fixture's chromosome, and a marker output named like
  // the pedigree. The third is c.txt giving founder 1 allele index 2 at a QTL with 2 alleles,
  // where only 0 and 1 are valid.
  const Case cases[] = {
      {"QTL beyond its chromosome", [](ParamSpec& p) { p.qtlPos = {"101"}; },
       "\n  simuAl_in.txt, line 19: the position of QTL 1 must lie within its chromosome"},
      {"output over the pedigree", [](ParamSpec& p) { p.markers = "pedigree.txt"; },
       "\n  the progeny marker file would overwrite the pedigree file: pedigree.txt\n"},
      {"index beyond the alleles",
       [](ParamSpec& p) {
         p.conf = 'y';
         p.confFile = "c.txt";
       },
       "\n  c.txt, line 1: the allele of founder parent 1 at QTL 1 is 2; QTL 1 has 2 alleles"},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    ParamSpec p = smallParams();
    p.logs = 'y';
    c.change(p);
    dir.put("simuAl_in.txt", paramText(p));
    dir.put("pedigree.txt", kSmallPedigree);
    // c.txt is written in every case but read only where conf is 'y'.
    dir.put("c.txt", "P0 0 P1 2");
    Outcome r = run(dir, "y");
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.console.find(c.message), std::string::npos) << r.console;
    for (const char* name : kDataFiles) EXPECT_FALSE(dir.has(name)) << c.name << " " << name;
    // The pedigree keeps its text, even in the case where the marker output was given its name.
    EXPECT_EQ(dir.get("pedigree.txt"), kSmallPedigree);
  }
}

// Counts whose tables no machine holds are refused from the settings alone:
// nothing is allocated for them, in a sanitizer build as in a release build,
// and nothing is written.
TEST(Brackwen, DataSetsTooLargeToHoldAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::string marks;  // markers of the one chromosome
    std::string pedigree;
  };
  // Written as the dialog writes them: wide values stay apart from the label.
  auto pedigree = [](int nPar, int nFam, int size) {
    formats::PedigreeFile ped;
    ped.crossToken = "F2";
    ped.nFam = nFam;
    ped.nPar = nPar;
    ped.famSize.assign(nFam, size);
    ped.parent1.assign(nFam, 0);
    ped.parent2.assign(nFam, 1);
    return formats::pedigreeText(ped);
  };
  const int kMax = 2147483647;
  // Each case needs more than any machine holds. 8 families of 2^30 give 2^33 progeny. 100000
  // founders times 100000 markers gives 10^10 founder-marker cells.
  const Case cases[] = {
      {"a family of 2^31-1 progeny", "11", pedigree(2, 1, kMax)},
      {"many families of 2^30 progeny", "11", pedigree(2, 8, 1 << 30)},
      {"a chromosome of 2^31-1 markers", std::to_string(kMax), kSmallPedigree},
      {"2^31-1 founders", "11", pedigree(kMax, 1, 8)},
      {"founders times markers", "100000", pedigree(100000, 1, 8)},
  };
  for (const Case& c : cases) {
    WorkDir dir;
    ParamSpec p = smallParams();
    p.logs = 'y';
    p.marks = {c.marks};
    dir.put("simuAl_in.txt", paramText(p));
    dir.put("pedigree.txt", c.pedigree);
    Outcome r = run(dir, "y");
    EXPECT_EQ(r.status, 1) << c.name;
    const std::string tail =
        "\n  There is not enough memory for a data set of this size.\n\n  Quit the program now? ";
    ASSERT_GE(r.console.size(), tail.size()) << c.name;
    EXPECT_EQ(r.console.substr(r.console.size() - tail.size()), tail) << c.name << r.console;
    for (const char* name : kDataFiles) EXPECT_FALSE(dir.has(name)) << c.name << " " << name;
    // Logs are requested with p.logs, yet none may appear.
    for (const char* name : {"logAV.txt", "logPAV.txt", "logErr.txt"})
      EXPECT_FALSE(dir.has(name)) << c.name << " " << name;
  }
}

// The largest variances and allele values accepted still give finite trait
// values, logs and summary lines.
TEST(Brackwen, TheLargestAcceptedValuesKeepEveryOutputFinite) {
  // Lowercases each whitespace-separated word and returns the first one containing "inf" or "nan",
  // or an empty string when there is none.
  auto nonFinite = [](const std::string& text) {
    std::istringstream words(text);
    std::string w;
    while (words >> w) {
      for (char& ch : w) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (w.find("inf") != std::string::npos || w.find("nan") != std::string::npos) return w;
    }
    return std::string();
  };
  // With 'n' the allele values are drawn; with 'y' they come from values.txt. Its six labelled
  // values a to f cover 3 QTL with 2 alleles each.
  for (char fromFile : {'n', 'y'}) {
    WorkDir dir;
    ParamSpec p = smallParams();
    p.logs = 'y';
    // The largest finite double is about 1.8e308, so 1e200 squared would already be infinite; the
    // outputs must still hold finite numbers.
    p.residual = "1e200";
    p.qtlCount = {"3"};
    p.qtlPos = {"10", "45", "90"};
    p.nAllele = {"2", "2", "2"};
    p.qtlVar = {"1e200", "1e200", "1e200"};
    p.values = fromFile;
    p.valueFile = "values.txt";
    dir.put("values.txt", "a 1e100 b -1e100 c 1e100 d -1e100 e 1e100 f -1e100");
    dir.put("simuAl_in.txt", paramText(p));
    dir.put("pedigree.txt", pedigreeText("F2", 2, {{40, 0, 1}}));
    Outcome r = run(dir, "y");
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(nonFinite(r.console), "") << fromFile << r.console;
    for (const char* name : {"pheno.txt", "logAV.txt", "logErr.txt"})
      EXPECT_EQ(nonFinite(dir.get(name)), "") << fromFile << " " << name;
  }
}

// The first run draws allele values and logs them in logAV.txt. The second run reads that log as
// its value file and logs again, and the two logs must agree.
TEST(Brackwen, ValueLogServesAsTheAlleleValueFileOfAnotherRun) {
  WorkDir dir;
  ParamSpec p = smallParams();
  p.qtlCount = {"2"};
  p.qtlPos = {"20", "60"};
  p.nAllele = {"4", "3"};
  p.qtlVar = {"0.2", "0.35"};
  p.logs = 'y';
  dir.put("simuAl_in.txt", paramText(p));
  dir.put("pedigree.txt", pedigreeText("F2", 4, {{20, 0, 1}, {20, 2, 3}}));
  ASSERT_EQ(run(dir, "y").status, 0);
  const std::string first = dir.get("logAV.txt");

  p.values = 'y';
  p.valueFile = "logAV.txt";
  dir.put("simuAl_in.txt", paramText(p));
  Outcome second = run(dir, "y");
  ASSERT_EQ(second.status, 0) << second.console;
  TokenReader a("first", first, formats::MessageStyle::simulation),
      b("second", dir.get("logAV.txt"), formats::MessageStyle::simulation);
  // 7 label/value pairs: 4 alleles at QTL 1 plus 3 at QTL 2. The 1.0001e-4 tolerance absorbs the
  // rounding of the written values.
  for (int i = 0; i < 7; ++i) {
    double x = 0, y = 0;
    ASSERT_TRUE(a.skip("label") && a.readReal(x, "value")) << a.error();
    ASSERT_TRUE(b.skip("label") && b.readReal(y, "value")) << b.error();
    EXPECT_NEAR(x, y, 1.0001e-4);
  }
}

}  // namespace
}  // namespace simulator
