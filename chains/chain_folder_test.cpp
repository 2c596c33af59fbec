/*
 * Tests the chain folder functions through their results. The seed edits are checked case by case
 * against the exact bytes they must produce. The input reader is checked on settings it must
 * refuse, each matched by a piece of its message. A prepared chain folder is compared with the
 * source folder after the same seed edits. The completion marker is checked to follow the chain
 * number and the data bytes. Folders come from the ScratchFolder fixture's analysis helper, which
 * writes the settings and the data files they name.
 */
#include "chains/chain_folder.h"

#include <gtest/gtest.h>

#include "chains/seed.h"
#include "chains/test_fixture.h"

namespace chains {
namespace {

using namespace chains::testing;

TEST(ReplaceSeed, ChangesOnlyTheSeedsValue) {
  struct Case {
    const char* name;
    std::string text;      // parameter file
    std::string expected;  // after replacing the seed with -42
  };
  // Takes kSettings up to its seed entry, so that each case supplies its own seed line.
  const std::string head = kSettings.substr(0, kSettings.find("Seed_for_generating"));
  // The settings use 2 as thin: a seed of 2 must not touch that entry.
  const std::vector<Case> cases = {
      {"same line", head + "Seed_for_generating_random_numbers       2\n",
       head + "Seed_for_generating_random_numbers       -42\n"},
      {"value on the next line, no line end", head + "Seed_for_generating_random_numbers\n\t2",
       head + "Seed_for_generating_random_numbers\n\t-42"},
      {"trailing text kept", head + "Seed  +0002  \r\nnotes after the seed 2\n",
       head + "Seed  -42  \r\nnotes after the seed 2\n"},
  };
  // Each case must succeed and match byte for byte. The value may sit on the next line and may
  // have no line end after it. A signed, zero-padded value like +0002 is replaced whole while its
  // padding and CRLF stay. Only the first value after the label changes, so the later "seed 2" in
  // the notes is kept.
  for (const Case& c : cases) {
    std::string result, error;
    ASSERT_TRUE(replaceSeed(c.text, -42, result, error)) << c.name << ": " << error;
    EXPECT_EQ(result, c.expected) << c.name;
  }
  // A seed label with no value is refused, and the message names the parameter file.
  std::string result, error;
  EXPECT_FALSE(replaceSeed(head + "Seed_for_generating_random_numbers\n", 1, result, error));
  EXPECT_NE(error.find("multAl_in.txt"), std::string::npos) << error;
}

TEST(SecondarySeed, SetsTheEntryAndKeepsEveryOtherByte) {
  // The seed line ends without a line end, so these cases show how a new entry is appended after
  // it.
  const std::string head =
      kSettings.substr(0, kSettings.find("Seed_for_generating")) + "Seed_for_generating 2";
  // The whole entry is rewritten in this padded form, not only its value: the old "-5 " loses its
  // trailing space.
  const std::string entry = "Secondary_seed                           77";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // An added line gets "\n" where the text lacks a final line end. A replaced line keeps its own
  // ending, whether \r\n or a lone \r.
  const std::vector<Case> cases = {
      {"added after the last line", head + "\n", head + "\n" + entry + "\n"},
      {"line end supplied", head, head + "\n" + entry + "\n"},
      {"value replaced among other entries, line ends kept",
       head + "\r\nBetter_mixing_(y/n) y\r\nSecondary_seed  -5 \r\nCovariate_file c.txt",
       head + "\r\nBetter_mixing_(y/n) y\r\n" + entry + "\r\nCovariate_file c.txt"},
      {"lone carriage returns", head + "\rSecondary_seed 1\r", head + "\r" + entry + "\r"},
  };
  for (const Case& c : cases) {
    std::string result, error;
    ASSERT_TRUE(withSecondarySeed(c.text, 77, result, error)) << c.name << ": " << error;
    EXPECT_EQ(result, c.expected) << c.name;
  }
}

class ChainInputsTest : public ScratchFolder {};

TEST_F(ChainInputsTest, RefusesSettingsNoChainCouldRunOn) {
  struct Case {
    const char* label;
    const char* value;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"genome_File", "../genome.txt",
       "the data file ../genome.txt named in multAl_in.txt is not "
       "inside the folder"},
      {"genome_File", "/etc/hostname", "is not inside the folder"},
      {"DH_trait_File", "absent.txt", "the data file absent.txt named in multAl_in.txt is missing"},
      {"f1_marker_File", "console.txt", "each chain folder keeps for itself"},
      {"Number_of_burnIn_iterations", "21", "is not a multiple of Number_Of_iterations_per_Save"},
      {"Number_of_total_iterations", "1", "must be at least the iterations per save"},
  };
  for (const Case& c : cases) {
    // Each case sets one entry of the otherwise valid settings and builds its own analysis folder.
    const fs::path dir =
        analysis(std::string("bad") + c.value, withEntry(kSettings, c.label, c.value));
    ChainInputs inputs;
    const formats::Status s = readChainInputs(dir, inputs);
    EXPECT_NE(s.message.find(c.message), std::string::npos) << c.label << ": " << s.message;
  }
  ChainInputs inputs;
  // A folder that does not exist is reported as not found.
  EXPECT_NE(readChainInputs(root_ / "nowhere", inputs).message.find("not found"),
            std::string::npos);
}

TEST_F(ChainInputsTest, ChainFolderHoldsItsSeedAndCopiesOfTheDataFiles) {
  // A data file in a subfolder keeps its relative name, and its copy keeps that path inside the
  // chain folder.
  const std::string settings = withEntry(kSettings, "genome_File", "maps/genome.txt");
  const fs::path dir = analysis("a", settings);
  fs::create_directories(dir / "maps");
  fs::rename(dir / "genome.txt", dir / "maps" / "genome.txt");
  ChainInputs inputs;
  ASSERT_TRUE(readChainInputs(dir, inputs).ok());
  EXPECT_EQ(inputs.set.seed, 2024);
  // A stale file of an earlier attempt does not survive preparation.
  fs::create_directories(chainFolder(dir, 3));
  std::ofstream(chainFolder(dir, 3) / "MCerr_07.txt") << "stale";
  ASSERT_TRUE(prepareChain(dir, inputs, 3).ok());

  const fs::path chain = chainFolder(dir, 3);
  std::string withSeed, expectedSettings, error;
  // The expected file applies the same two edits: chain 3's seed and secondary seed, both derived
  // from the base seed 2024.
  ASSERT_TRUE(replaceSeed(settings, chainSeed(2024, 3), withSeed, error));
  ASSERT_TRUE(withSecondarySeed(withSeed, chainSecondarySeed(2024, 3), expectedSettings, error));
  // kSettings has no Secondary_seed, so the entry lands on a line of its own.
  EXPECT_NE(expectedSettings.find("\nSecondary_seed                           " +
                                  std::to_string(chainSecondarySeed(2024, 3)) + "\n"),
            std::string::npos);
  EXPECT_EQ(slurp(chain / "multAl_in.txt"), expectedSettings);
  EXPECT_EQ(inputs.dataFiles, (std::vector<std::string>{"maps/genome.txt", "f1.txt", "markers.txt",
                                                        "pheno.txt", "pedigree.txt"}));
  for (const std::string& name : inputs.dataFiles)
    EXPECT_TRUE(slurp(chain / name) == slurp(dir / name)) << name;
  EXPECT_FALSE(fs::exists(chain / "MCerr_07.txt"));
}

TEST_F(ChainInputsTest, TheCovariateFileIsCopiedWithTheDataFiles) {
  const fs::path dir = analysis("a", std::string(kSettings) + "Covariate_file cov.txt\n");
  ChainInputs inputs;
  // A named covariate file that is missing makes reading fail with its name; once it is written,
  // reading succeeds.
  EXPECT_NE(readChainInputs(dir, inputs).message.find("cov.txt"), std::string::npos);
  std::ofstream(dir / "cov.txt") << "block\n";
  ASSERT_TRUE(readChainInputs(dir, inputs).ok());
  EXPECT_EQ(inputs.dataFiles.back(), "cov.txt");
  ASSERT_TRUE(prepareChain(dir, inputs, 1).ok());
  EXPECT_EQ(slurp(chainFolder(dir, 1) / "cov.txt"), "block\n");
}

TEST_F(ChainInputsTest, MarkerChangesWithTheInputs) {
  const fs::path dir = analysis("a", kSettings);
  ChainInputs inputs;
  ASSERT_TRUE(readChainInputs(dir, inputs).ok());
  const std::string one = doneMarker(inputs, dir, 1);
  // The marker is the same on repeat calls and differs between chains. It also changes when one
  // byte is appended to a data file.
  EXPECT_EQ(one, doneMarker(inputs, dir, 1));
  EXPECT_NE(one, doneMarker(inputs, dir, 2));
  std::ofstream(dir / "pheno.txt", std::ios::app) << " ";
  EXPECT_NE(one, doneMarker(inputs, dir, 1));
}

}  // namespace
}  // namespace chains
