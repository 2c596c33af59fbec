/*
 * Tests the Slurm script helpers without Slurm: which partition, time and memory forms are
 * accepted, how the script quotes paths and adds the optional lines, the signal lead for various
 * limits, and how chain lists collapse into array specs. Each script test looks for whole lines,
 * newline to newline.
 */
#include "chains/slurm.h"

#include <gtest/gtest.h>

namespace chains {
namespace {

TEST(Slurm, AcceptsSlurmFormsAndRefusesAnythingElse) {
  struct Case {
    const char* partition;
    const char* time;
    const char* mem;
    // The message must start with this option name, checked with rfind at position 0.
    const char* refused;  // option named in the message; empty when accepted
  };
  const std::vector<Case> cases = {
      {"", "", "", ""},
      {"long", "90", "500M", ""},
      {"gpu-a.1,short_2", "1:30:00", "4G", ""},
      {"batch", "2-00:00:00", "2048", ""},
      {"batch", "3-12", "1T", ""},
      {"a b", "", "", "--partition"},
      {"p\n#SBATCH --uid=0", "", "", "--partition"},
      {"$(id)", "", "", "--partition"},
      {"", "1:00; rm -rf /", "", "--time"},
      {"", "1:00:00:00", "", "--time"},
      {"", "", "4GB", "--mem"},
      {"", "", "-1", "--mem"},
  };
  for (const Case& c : cases) {
    SlurmRequest r;
    r.partition = c.partition;
    r.time = c.time;
    r.mem = c.mem;
    const std::string message = checkSlurmValues(r);
    if (*c.refused == '\0')
      EXPECT_EQ(message, "") << c.partition << c.time << c.mem;
    else
      EXPECT_EQ(message.rfind(c.refused, 0), 0u)
          << c.partition << c.time << c.mem << ": " << message;
  }
}

TEST(Slurm, ScriptRunsOneChainPerTaskWithQuotedPaths) {
  EXPECT_EQ(shellQuote("plain"), "'plain'");
  EXPECT_EQ(shellQuote("it's $HOME"), "'it'\\''s $HOME'");

  SlurmRequest r;
  r.nChains = 4;
  r.partition = "short";
  r.mem = "1G";
  // The space and the single quote check that shellQuote is applied to both paths in the exec
  // line.
  r.ormandel = "/opt/o m/ormandel";
  r.folder = "/data/x's run";
  const std::string s = sbatchScript(r);
  EXPECT_EQ(s.rfind("#!/bin/sh\n", 0), 0u);
  for (const char* line :
       {"\n#SBATCH --array=1-4\n", "\n#SBATCH --partition=short\n", "\n#SBATCH --mem=1G\n",
        "\n#SBATCH --output=slurm-%A_%a.out\n",
        "\nexec '/opt/o m/ormandel' chains 4 --only \"$SLURM_ARRAY_TASK_ID\" --jobs 1 "
        "'/data/x'\\''s run'\n"})
    EXPECT_NE(s.find(line), std::string::npos) << line << "\n---\n" << s;
  // With no time limit there is no --time line, and the lead is the full 120 s.
  EXPECT_EQ(s.find("--time"), std::string::npos);

  EXPECT_NE(s.find("\n#SBATCH --signal=B:TERM@120\n"), std::string::npos) << s;

  r.force = true;
  EXPECT_NE(sbatchScript(r).find("--jobs 1 --force '/data"), std::string::npos);
  // A value other than the default is passed on, quoted.
  r.checkpointEvery = "50";
  EXPECT_NE(sbatchScript(r).find("--jobs 1 --force --checkpoint-every '50' '/data"),
            std::string::npos);
  EXPECT_EQ(sbatchCommand(r),
            (std::vector<std::string>{"sbatch", "--parsable", "--chdir=/data/x's run/chains",
                                      "/data/x's run/chains/chains.sbatch"}));
}

TEST(Slurm, SignalLeadIsAtMostHalfTheTimeLimit) {
  struct Case {
    const char* time;
    int lead;
  };
  for (const Case& c :
       {Case{"", 120}, Case{"1", 30}, Case{"1:20", 40}, Case{"3", 90}, Case{"4", 120},
        Case{"0:01:00", 30}, Case{"1:30:00", 120}, Case{"0-0:1", 30}, Case{"1-0", 120},
        Case{"0", 120}, Case{"99999999999999-0", 120}}) {
    EXPECT_EQ(signalLeadSeconds(c.time), c.lead) << c.time;
    SlurmRequest r;
    r.time = c.time;
    EXPECT_NE(sbatchScript(r).find("\n#SBATCH --signal=B:TERM@" + std::to_string(c.lead) + "\n"),
              std::string::npos)
        << c.time;
  }
}

TEST(Slurm, ArrayHoldsOnlyTheChainsToSubmit) {
  struct Case {
    std::vector<int> tasks;
    const char* spec;
  };
  // Empty tasks stand for every chain 1 .. nChains.
  for (const Case& c : {Case{{}, "1-4"}, Case{{3}, "3"}, Case{{1, 2, 4}, "1-2,4"},
                        Case{{2, 4, 5, 6, 9}, "2,4-6,9"}}) {
    SlurmRequest r;
    r.nChains = 4;
    r.tasks = c.tasks;
    EXPECT_EQ(arraySpec(r), c.spec);
  }
}

}  // namespace
}  // namespace chains
