#include "formats/importnames.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(text,
            "Trait       log_ratio\nTrait_scale 0.001\nTrait_shift 20\nFounder     0  B6\n"
            "Founder     1  BTBR_T\nChromosome  1  1\nChromosome  2  19\n");
  ImportNames back;
  ASSERT_TRUE(readImportNames("n.txt", text, back).ok());
  EXPECT_EQ(back.trait, "log_ratio");
  EXPECT_EQ(back.scale, 0.001);
  EXPECT_EQ(back.shift, 20.0);
  EXPECT_EQ(back.founders, (std::vector<std::string>{"B6", "BTBR_T"}));
  EXPECT_EQ(back.chromosomes, (std::vector<std::string>{"1", "19"}));
  // Trait units: value = (engine - shift) / scale; effects only scaled.
  EXPECT_DOUBLE_EQ(back.traitValue(20.5), 500.0);
  EXPECT_DOUBLE_EQ(back.traitEffect(0.5), 500.0);
}

TEST(ImportNames, MalformedEntriesAreRefusedWithTheirLine) {
  const char* head = "Trait y\nTrait_scale 1\nTrait_shift 0\n";
  struct Case {
    std::string text;
    const char* message;
  };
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

}  // namespace
}  // namespace formats
