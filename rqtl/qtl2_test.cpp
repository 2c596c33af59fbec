// R/qtl2 crosses: the same small F2 cross written as a YAML control file with
// several files per section, as JSON with transposed files, and zipped, must
// import to the same engine files; each refusal names its cause; and the
// engine runs on the imported folder.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/run/tamsell.h"
#include "formats/analysis_settings.h"
#include "formats/importnames.h"
#include "formats/tokens.h"
#include "rqtl/qtl2_control.h"
#include "rqtl/qtl2_import.h"

namespace rqtl {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// Chromosomes 1 and 2 and an X marker, eight individuals (i8 without a
// phenotype row, i9 with phenotypes only), a dominant code, a missing one,
// and a trait of negative means (a log ratio).
const Files kYaml = {
    {"cross.yaml",
     "# a small F2\ncrosstype: f2\ngeno: [geno_1.csv, geno_2.csv]\ngmap: gmap.csv\n"
     "pheno: pheno.csv\ncovar: covar.csv\nalleles: [B6, CAST]\n"
     "genotypes: {A: 1, H: 2, B: 3, D: 4, C: 5}\nna.strings: ['-', NA]\nx_chr: X\n"
     "sex: {covar: sex, f: female, m: male}\n"},
    {"geno_1.csv",
     "# genotypes, chromosome 1\nid,m1,m2\ni1,A,H\ni2,H,H\ni3,B,B\ni4,A,-\ni5,H,A\ni6,B,H\n"
     "i7,A,A\ni8,D,B\n"},
    {"geno_2.csv",
     "id,m3,m4,x1\ni8,B,A,A\ni1,B,H,A\ni2,A,H,B\ni3,H,B,A\ni4,H,A,B\ni5,B,B,A\n"
     "i6,A,H,A\ni7,H,A,B\n"},
    {"gmap.csv", "marker,chr,pos\nm1,1,0\nm2,1,25.5\nm3,2,0\nm4,2,30\nx1,X,10\n"},
    {"pheno.csv",
     "id,lratio,wt\ni1,-0.5,10\ni2,-0.3,12\ni3,-0.1,NA\ni4,-0.6,11\ni5,-0.2,9\n"
     "i6,-0.4,10\ni7,-0.35,13\ni9,0.1,8\n"},
    {"covar.csv",
     "id,sex,block\ni1,f,b 1\ni2,m,b2\ni3,f,NA\ni4,m,b1\ni5,f,b2\ni6,m,b1\n"
     "i7,f,b2\ni8,m,b1\n"},
};

// The same cross in JSON, genotypes and phenotypes transposed, one file each.
const Files kJson = {
    {"cross.json",
     "{\"crosstype\": \"f2\", \"geno\": \"geno.csv\", \"geno_transposed\": true,\n"
     " \"gmap\": \"gmap.csv\", \"pheno\": \"pheno.csv\", \"pheno_transposed\": true,\n"
     " \"covar\": \"covar.csv\", \"alleles\": [\"B6\", \"CAST\"],\n"
     " \"genotypes\": {\"A\": 1, \"H\": 2, \"B\": 3, \"D\": 4, \"C\": 5},\n"
     " \"na.strings\": [\"-\", \"NA\"], \"x_chr\": \"X\", \"sep\": \";\",\n"
     " \"sex\": {\"covar\": \"sex\"}}\n"},
    {"geno.csv",
     "marker;i1;i2;i3;i4;i5;i6;i7;i8\nm1;A;H;B;A;H;B;A;D\nm2;H;H;B;-;A;H;A;B\n"
     "m3;B;A;H;H;B;A;H;B\nm4;H;H;B;A;B;H;A;A\nx1;A;B;A;B;A;A;B;A\n"},
    {"gmap.csv", "marker;chr;pos\nm1;1;0\nm2;1;25.5\nm3;2;0\nm4;2;30\nx1;X;10\n"},
    {"pheno.csv",
     "pheno;i1;i2;i3;i4;i5;i6;i7;i9\nlratio;-0.5;-0.3;-0.1;-0.6;-0.2;-0.4;-0.35;0.1\n"
     "wt;10;12;NA;11;9;10;13;8\n"},
    {"covar.csv",
     "id;sex;block\ni1;f;b 1\ni2;m;b2\ni3;f;NA\ni4;m;b1\ni5;f;b2\ni6;m;b1\n"
     "i7;f;b2\ni8;m;b1\n"},
};

// The covariate file that a settings text names, read as the engine reads it.
std::string covariateEntry(const std::string& settings) {
  // The readers consume the settings text in the engine's order: head, body, seed, then
  // extensions. Each starts where the last stopped, so the covariate entry in the extensions is
  // reached only after the rest parse.
  formats::TokenReader tok("multAl_in.txt", settings);
  engine::AnalysisSettings back;
  std::ostringstream out;
  EXPECT_TRUE(formats::readSettingsHead(tok, back, out).ok());
  EXPECT_TRUE(formats::readSettingsBody(tok, back).ok());
  EXPECT_TRUE(formats::readSeed(tok, back).ok());
  EXPECT_TRUE(formats::readSettingsExtensions(tok, back).ok());
  return back.ext.covariateFile;
}

class Qtl2 : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep separate tests and concurrent runs from sharing a
    // folder. Removing it first clears anything a crashed earlier run left.
    dir_ = fs::temp_directory_path() /
           ("ormandel_qtl2_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the files into folder `sub` and returns the path of the first
  // control file among them.
  std::string write(const std::string& sub, const Files& files) {
    fs::create_directories(dir_ / sub);
    std::string control;
    for (const auto& [name, text] : files) {
      std::ofstream(dir_ / sub / name, std::ios::binary) << text;
      // This matches .yaml or .json anywhere in the name, and a later match in the map's sorted
      // order replaces an earlier one. Each fixture holds a single control file.
      if (name.find(".yaml") != std::string::npos || name.find(".json") != std::string::npos)
        control = (dir_ / sub / name).string();
    }
    return control;
  }
  // Zips the files under folder `inner` of the archive.
  std::string zipped(const std::string& name, const Files& files, const std::string& inner) {
    const std::string path = (dir_ / name).string();
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [member, text] : files) {
      // With freep 0, libzip neither copies nor frees the text; the bytes are read at zip_close.
      // This works because `files` outlives that call.
      zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
      // inner prefixes every member, so "data/" places the control file in a folder of the archive
      // and tests resolving names against that folder.
      EXPECT_GE(zip_file_add(z, (inner + member).c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
  }
  std::string import(std::vector<std::string> families, const std::string& out,
                     std::vector<std::string> covar = {}) {
    Qtl2ImportRequest req;
    req.families = std::move(families);
    req.trait = "lratio";
    req.covar = std::move(covar);
    req.outDir = dir_ / out;
    // The run lengths are nMeta 1, burnIn 100, nIter 200, thin 10 and seed 77. These are short
    // runs that still keep burnIn / thin at the 10 the run lengths require.
    req.run = RunLengths{1, 100, 200, 10, 77};
    report.clear();
    return runQtl2Import(req, report);
  }
  std::string contents(const std::string& out, const std::string& name) {
    std::ifstream in(dir_ / out / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::vector<std::string> report;
};

const char* const kEngineFiles[] = {"pedigree.txt",   "genome.txt",      "f1.txt",
                                    "markers.txt",    "pheno.txt",       "multAl_in.txt",
                                    "covariates.txt", "import_names.txt"};

TEST_F(Qtl2, YamlJsonTransposedAndZippedCrossesImportAlike) {
  ASSERT_EQ(import({write("yaml", kYaml)}, "a", {"block", "wt"}), "");
  // The X marker x1 is left out, so only m1 to m4 on chromosomes 1 and 2 reach the genome file.
  EXPECT_EQ(contents("a", "genome.txt"),
            "   1   1  m1  0\n   2   1  m2  25.5\n   3   2  m3  0\n   4   2  m4  30\n\n -999\n");
  // Individuals in the first geno file's order; m1 of i8 is dominant, m2 of i4 missing.
  EXPECT_EQ(contents("a", "markers.txt").substr(0, 79),
            "m1\n  11  12  22  11  12  22  11  -1\nm2\n  12  12  22  -1  11  12  11  22\nm3\n  22");
  // With negative trait values, the import records a shift of 2 beside scale 1, and the report
  // says 2 is added to every value.
  EXPECT_EQ(contents("a", "import_names.txt"),
            "Trait       lratio\nTrait_scale 1\nTrait_shift 2\nFounder     0  B6\n"
            "Founder     1  CAST\nChromosome  1  1\nChromosome  2  2\n");
  // Rows follow the genotyped individuals i1 to i8. "b 1" becomes "b_1", and i3's NA block and wt
  // stay NA. i8 gets NA for wt because it has no phenotype row, and i9, with phenotypes only, has
  // no row.
  EXPECT_EQ(contents("a", "covariates.txt"),
            "block wt\nb_1 10\nb2 12\nNA NA\nb1 11\nb2 9\nb1 10\nb2 13\nb1 NA\n");
  const std::string settings = contents("a", "multAl_in.txt");
  EXPECT_EQ(covariateEntry(settings), "covariates.txt");
  // Each warning only has to appear as part of some report line.
  const std::string warnings[] = {
      "cross.yaml: 1 markers of the X chromosome left out",
      "cross.yaml: sex is read but not modelled",
      "cross.yaml: 1 genotyped individuals have no phenotype row",
      "so 2 is added to every value",
      "Warning: 1 dominant genotype (not-AA or not-BB) is read as missing",
  };
  for (const std::string& w : warnings) {
    bool found = false;
    for (const std::string& line : report) found = found || line.find(w) != std::string::npos;
    EXPECT_TRUE(found) << w;
  }

  ASSERT_EQ(import({write("json", kJson)}, "b", {"block", "wt"}), "");
  // The explicit :0:1 equals the default founders of a single family, so it must change nothing.
  ASSERT_EQ(import({zipped("cross.zip", kYaml, "") + ":0:1"}, "c", {"block", "wt"}), "");
  ASSERT_EQ(import({zipped("nested.zip", kJson, "data/")}, "d", {"block", "wt"}), "");
  // Every engine file must match the YAML import byte for byte. So transposed, semicolon-separated
  // and zipped inputs, including one under a folder, all read to the same data.
  for (const char* out : {"b", "c", "d"})
    for (const char* name : kEngineFiles)
      EXPECT_EQ(contents(out, name), contents("a", name)) << out << " " << name;
}

TEST_F(Qtl2, TwoFamiliesImportAndTheEngineRuns) {
  Files second = kYaml;
  // The second family keeps the same csv files but names PWK as its second allele. With :0:2, PWK
  // becomes founder 2 while B6 keeps index 0.
  second["cross.yaml"] =
      "crosstype: f2\ngeno: [geno_1.csv, geno_2.csv]\ngmap: gmap.csv\n"
      "pheno: pheno.csv\nalleles: [B6, PWK]\n";
  ASSERT_EQ(import({write("one", kYaml) + ":0:1", write("two", second) + ":0:2"}, "out"), "");
  EXPECT_NE(contents("out", "import_names.txt").find("Founder     2  PWK\n"), std::string::npos);
  // No covariate columns are asked for, so no covariate file is written.
  EXPECT_FALSE(fs::exists(dir_ / "out" / "covariates.txt"));
  // The engine's input gets a single "y" line, so the run needs no terminal.
  std::istringstream in("y\n");
  std::ostringstream out;
  EXPECT_EQ(engine::runTamsell(in, out, dir_ / "out"), 0) << out.str();
  EXPECT_TRUE(fs::exists(dir_ / "out" / "qtI100_02.txt"));
}

TEST_F(Qtl2, RefusalsNameTheirCauseAndWriteNothing) {
  struct Case {
    const char* name;
    std::string control;  // replaces cross.yaml
    const char* message;  // a part of the message
  };
  // Each control replaces cross.yaml while the csv files stay. "eight founders" names files g and
  // p that do not exist, so the cross type must be refused before any csv is read. "unknown code"
  // leaves out the D that i8 has at m1.
  const Case cases[] = {
      {"multi-parent", "crosstype: do\ngeno: geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n",
       "crosstype \"do\" is not a cross of two founders"},
      {"eight founders", "crosstype: risib8\ngeno: g\ngmap: g\npheno: p\n",
       "crosstype \"risib8\" is not a cross of two founders"},
      {"no gmap", "crosstype: f2\ngeno: geno_1.csv\npheno: pheno.csv\n", "gmap (the genetic map"},
      {"climbing name", "crosstype: f2\ngeno: ../geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n",
       "must be relative to the control file and stay beside it"},
      {"absent file", "crosstype: f2\ngeno: none.csv\ngmap: gmap.csv\npheno: pheno.csv\n",
       "none.csv: cannot be read"},
      {"unknown code",
       "crosstype: f2\ngeno: geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n"
       "genotypes: {A: 1, H: 2, B: 3}\n",
       "individual \"i8\", marker \"m1\": the unknown code \"D\"; the genotype codes are \"A\" "
       "\"H\" "
       "\"B\", missing values are empty or \"-\" \"NA\""},
      {"number of the cross",
       "crosstype: bc\ngeno: geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n"
       "genotypes: {A: 1, H: 2, B: 3}\n",
       "genotypes: 3 (code \"B\") is not a genotype of a bc cross"},
      {"bad YAML", "crosstype: [f2\n", "is not valid YAML"},
      {"flag",
       "crosstype: f2\ngeno: geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n"
       "geno_transposed: maybe\n",
       "geno_transposed must be true or false, found \"maybe\""},
      {"covariate", "crosstype: f2\ngeno: geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n",
       "no covariate or phenotype column is named \"batch\""},
  };
  for (const Case& c : cases) {
    Files f = kYaml;
    f["cross.yaml"] = c.control;
    // Every case also asks for the absent covariate "batch", so only the last case reaches that
    // check. Matching each message shows which check fires first.
    const std::string e = import({write(c.name, f)}, "out", {"batch"});
    EXPECT_NE(e.find(c.message), std::string::npos) << c.name << ": " << e;
    // A refusal must leave the output folder uncreated, not merely empty.
    EXPECT_FALSE(fs::exists(dir_ / "out")) << c.name;
  }
  // The cases are a trailing comma, lists nested 100 deep against the limit of 64, and a list
  // where a map is expected.
  const std::pair<std::string, const char*> json[] = {
      {"{\"crosstype\": \"f2\",}", "is not valid JSON"},
      {std::string(100, '[') + std::string(100, ']'), "nests lists and maps deeper than 64"},
      {"[\"f2\"]", "is not a map of keys and values"},
  };
  for (const auto& [control, message] : json) {
    // The same subfolder is reused, and each case overwrites cross.json. No csv files are needed
    // because none of these controls names any.
    const std::string e = import({write("json", {{"cross.json", control}})}, "out");
    EXPECT_NE(e.find(message), std::string::npos) << control.substr(0, 20) << ": " << e;
  }
  Files text = kYaml;
  // i2's trait "low" is not a number, and the message names both the control file and the
  // individual.
  text["pheno.csv"] = "id,lratio\ni1,-0.5\ni2,low\n";
  EXPECT_NE(import({write("text", text)}, "out")
                .find("cross.yaml, individual \"i2\": the trait \"lratio\" is not a number"),
            std::string::npos);
  const std::string one = write("one", kYaml);
  // Two families without :P1:P2 are refused, because the 0:1 default holds only for a single
  // family.
  EXPECT_NE(import({one, one}, "out").find("each needs its founders, CONTROL:P1:P2"),
            std::string::npos);
  Files bc = kYaml;
  bc["cross.yaml"] =
      "crosstype: dh\ngeno: geno_1.csv\ngmap: gmap.csv\npheno: pheno.csv\n"
      "genotypes: {A: 1, B: 2, H: 3, D: 4, C: 5}\n";
  // A dh family beside the f2 family is refused, and the message shows the differing cross type is
  // the cause.
  EXPECT_NE(import({one + ":0:1", write("dh", bc) + ":1:2"}, "out")
                .find("all families must be of one cross type"),
            std::string::npos);
  EXPECT_NE(
      import({zipped("empty.zip", {{"a.csv", "x"}}, "")}, "out").find("holds no control file"),
      std::string::npos);
  // After all these refusals, including the archive with no control file, the output folder was
  // never created.
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
}  // namespace rqtl
