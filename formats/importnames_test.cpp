/*
 * Tests the names file three ways: a written file reads back with blanks in names turned to '_',
 * malformed entries are refused with the file's name and the line, and folderNames falls back to
 * the identity and the engine's labels when a folder has no names file or a broken one. The folder
 * test works in one temporary folder and rewrites the same names file between its steps.
 */
#include "formats/importnames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace formats {
namespace {

TEST(ImportNames, WrittenTextReadsBackTheSame) {
  ImportNames n;
  n.trait = "log ratio";
  n.scale = 0.001;
  n.shift = 20;
  n.founders = {"B6", "BTBR T"};
  n.chromosomes = {"1", "19"};
  const std::string text = importNamesText(n);
  // The expected text shows the layout importNamesText writes: labels padded to one column,
  // founders numbered from 0, chromosomes renumbered from 1 whatever their names, and the blanks
  // in "log ratio" and "BTBR T" written as '_'.
  EXPECT_EQ(text,
            "Trait       log_ratio\nTrait_scale 0.001\nTrait_shift 20\nFounder     0  B6\n"
            "Founder     1  BTBR_T\nChromosome  1  1\nChromosome  2  19\n");
  ImportNames back;
  ASSERT_TRUE(readImportNames("n.txt", text, back).ok());
  // Only the token form comes back, so a blank in a name does not survive the round trip.
  EXPECT_EQ(back.trait, "log_ratio");
  EXPECT_EQ(back.scale, 0.001);
  EXPECT_EQ(back.shift, 20.0);
  EXPECT_EQ(back.founders, (std::vector<std::string>{"B6", "BTBR_T"}));
  EXPECT_EQ(back.chromosomes, (std::vector<std::string>{"1", "19"}));
  // Trait units: value = (engine - shift) / scale; effects only scaled.
  EXPECT_DOUBLE_EQ(back.traitValue(20.5), 500.0);
  // The shift of 20 is not taken off an effect, so 0.5 / 0.001 gives 500 just as (20.5 - 20) /
  // 0.001 does for the value.
  EXPECT_DOUBLE_EQ(back.traitEffect(0.5), 500.0);
}

TEST(ImportNames, MalformedEntriesAreRefusedWithTheirLine) {
  const char* head = "Trait y\nTrait_scale 1\nTrait_shift 0\n";
  struct Case {
    std::string text;
    const char* message;
  };
  // The founder case fails because founders must start at 0; the last case names no line, as a
  // missing entry shows only at the end of the text.
  const Case cases[] = {
      {std::string(head) + "Trait z\n", "n.txt, line 4: Trait is given twice"},
      {"Trait y\nTrait_scale 0\nTrait_shift 0\n",
       "n.txt, line 2: Trait_scale must be a positive number, found \"0\""},
      {"Trait y\nTrait_scale 1\nTrait_shift x\n",
       "n.txt, line 3: Trait_shift must be a number, found \"x\""},
      {std::string(head) + "Founder 1 B\n", "n.txt, line 4: Founder 0 and its name expected"},
      {std::string(head) + "Chromosome 1\n", "n.txt, line 4: Chromosome 1 and its name expected"},
      {std::string(head) + "Colour red\n", "n.txt, line 4: unknown entry \"Colour\""},
      {"Trait y\n", "n.txt: needs the entries Trait, Trait_scale and Trait_shift"},
  };
  for (const Case& c : cases) {
    ImportNames n;
    EXPECT_EQ(readImportNames("n.txt", c.text, n).message, c.message) << c.text;
  }
}

// A folder's names drive the labels and the scale; a folder without the file,
// or with a broken one, keeps the engine's labels and scale, and a broken file
// is named.
TEST(ImportNames, FolderNamesGiveLabelsOrTheEngineDefaults) {
  namespace fs = std::filesystem;
  // The process id in the folder's name keeps test runs at the same time from sharing the folder.
  const fs::path dir =
      fs::temp_directory_path() / ("importnames_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / kImportNamesFile;

  // Before the file exists the folder is not an error: found is false, problem is empty and the
  // labels are the engine's numbers.
  FolderNames none = folderNames(dir);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.problem, "");
  EXPECT_EQ(traitLabel(dir), "trait");
  EXPECT_EQ(founderLabel(none.names, 1), "1");
  EXPECT_EQ(chromosomeLabel(none.names, 2), "2");
  EXPECT_DOUBLE_EQ(none.names.traitValue(3.5), 3.5);

  // The temporary stream is destroyed at the end of the statement, so the file is complete and
  // closed before folderNames reads it.
  std::ofstream(file) << "Trait angle\nTrait_scale 2\nTrait_shift 90\nFounder 0 B6\n"
                         "Founder 1 CAST\nChromosome 1 X1\n";
  const FolderNames named = folderNames(dir);
  EXPECT_TRUE(named.found);
  EXPECT_EQ(traitLabel(dir), "angle");
  EXPECT_EQ(founderLabel(named.names, 1), "CAST");
  EXPECT_EQ(founderLabel(named.names, 2), "2");  // beyond the file's founders
  EXPECT_EQ(chromosomeLabel(named.names, 1), "X1");
  // (100 - 90) / 2 gives 5.
  EXPECT_DOUBLE_EQ(named.names.traitValue(100), 5.0);

  // Writing truncates the old file; a negative scale makes it malformed, so found turns false and
  // the trait label is "trait" again.
  std::ofstream(file) << "Trait angle\nTrait_scale -1\nTrait_shift 0\n";
  const FolderNames broken = folderNames(dir);
  EXPECT_FALSE(broken.found);
  EXPECT_NE(broken.problem.find("Trait_scale must be a positive number"), std::string::npos);
  EXPECT_EQ(traitLabel(dir), "trait");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace formats
