// Two runs never write one chain folder: an engine does not outlive a killed
// `chains` run, a chain being written is refused by a second run, and a rerun
// after a kill leaves the folders as an undisturbed run does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "chains/chain_folder.h"
#include "chains/folder_lock.h"
#include "chains/runner.h"
#include "chains/test_fixture.h"

namespace chains {
namespace {

using namespace chains::testing;

class Interrupted : public ScratchFolder {
 protected:
  ChainsRequest request(const fs::path& folder, int n) {
    ChainsRequest r;
    r.folder = folder;
    r.nChains = n;
    r.jobs = 2;
    r.tamsell = TAMSELL_PROGRAM;
    return r;
  }
  std::vector<ChainOutcome> run(const ChainsRequest& r) {
    std::ostringstream log;
    std::string error;
    std::vector<ChainOutcome> outcomes = runChains(r, log, error);
    EXPECT_EQ(error, "");
    return outcomes;
  }
};

std::vector<ChainOutcome::Kind> kinds(const std::vector<ChainOutcome>& outcomes) {
  std::vector<ChainOutcome::Kind> k;
  for (const ChainOutcome& o : outcomes) k.push_back(o.kind);
  return k;
}

TEST_F(Interrupted, AChainBeingWrittenIsRefusedNamingTheFolderAndTheProcess) {
  const fs::path dir = analysis("a", kSettings);
  FolderLock held;
  ASSERT_EQ(lockChainFolder(chainFolder(dir, 2), held), "");
  const std::vector<ChainOutcome> outcomes = run(request(dir, 2));
  EXPECT_EQ(kinds(outcomes),
            (std::vector<ChainOutcome::Kind>{ChainOutcome::Finished, ChainOutcome::Failed}));
  EXPECT_EQ(outcomes[1].message, chainFolder(dir, 2).string() + " is being written by process " +
                                     std::to_string(getpid()));
  EXPECT_FALSE(fs::exists(chainFolder(dir, 2)));  // left untouched
  unlockChainFolder(held);
  EXPECT_EQ(kinds(run(request(dir, 2))),
            (std::vector<ChainOutcome::Kind>{ChainOutcome::Skipped, ChainOutcome::Finished}));
}

// The engines of a `chains` run killed with SIGKILL die with it; the rerun
// restarts the unfinished chains from clean folders and ends with the bytes
// of an undisturbed run.
TEST_F(Interrupted, KilledRunLeavesNoEngineAndTheRerunMatchesAnUndisturbedOne) {
  const fs::path calm = analysis("calm", kSettings);
  ASSERT_EQ(kinds(run(request(calm, 2))),
            std::vector<ChainOutcome::Kind>(2, ChainOutcome::Finished));

  // An engine that writes part of its results, says it is running, and
  // would go on for half a minute.
  const fs::path dir = analysis("killed", kSettings);
  const fs::path fake = root_ / "tamsell-slow";
  std::ofstream(fake) << "#!/bin/sh\necho partial > \"$2/acceptRate.txt\"\n"
                         "echo $$ > \"$2.pid.tmp\" && mv \"$2.pid.tmp\" \"$2.pid\"\n"
                         "exec sleep 30\n";
  fs::permissions(fake, fs::perms::owner_all);
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // orphaned engines become ours to wait for
  const pid_t chainsRun = fork();
  ASSERT_GE(chainsRun, 0);
  if (chainsRun == 0) {
    ChainsRequest r = request(dir, 2);
    r.tamsell = fake.string();
    std::ostringstream log;
    std::string error;
    runChains(r, log, error);
    _exit(0);
  }
  std::vector<pid_t> engines;
  for (int k = 1; k <= 2; ++k) {
    const fs::path pidFile = chainFolder(dir, k).string() + ".pid";
    while (!fs::exists(pidFile)) {
      int early = 0;
      if (waitpid(chainsRun, &early, WNOHANG) == chainsRun) {
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        FAIL() << "the run ended before its engines started";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    engines.push_back(std::stoi(slurp(pidFile)));
    fs::remove(pidFile);
  }
  ASSERT_EQ(kill(chainsRun, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(chainsRun, &status, 0), chainsRun);
  for (pid_t engine : engines) {
    ASSERT_EQ(waitpid(engine, &status, 0), engine);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the engine ended by itself: it outlived the killed run";
  }
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 0), 0);

  EXPECT_EQ(kinds(run(request(dir, 2))),
            std::vector<ChainOutcome::Kind>(2, ChainOutcome::Finished));
  for (int k = 1; k <= 2; ++k)
    EXPECT_EQ(filesBelow(chainFolder(dir, k)), filesBelow(chainFolder(calm, k))) << k;
}

}  // namespace
}  // namespace chains
