// Chains run by the real engine program on the small golden data set.
#include "chains/runner.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "chains/chain_folder.h"
#include "chains/test_fixture.h"
#include "cli/process.h"

namespace chains {
namespace {

using namespace chains::testing;

// Result files of a folder: everything but the inputs and the chain's own
// bookkeeping.
std::map<std::string, std::string> resultsOf(const fs::path& dir) {
  // filesBelow keys are paths relative to dir, so only top-level files with these names are
  // erased; a file of the same name in a subfolder would stay among the results.
  std::map<std::string, std::string> files = filesBelow(dir);
  for (const char* name : {"multAl_in.txt", "genome.txt", "f1.txt", "markers.txt", "pheno.txt",
                           "pedigree.txt", kConsoleFile, kDoneFile, kInputsFile})
    files.erase(name);
  return files;
}

// The fixture runs every chain test in a scratch folder; request asks for two engines at a time,
// and run keeps the log in log_ so that failing assertions can print it.
class Chains : public ScratchFolder {
 protected:
  ChainsRequest request(const fs::path& folder, int n) {
    ChainsRequest r;
    r.folder = folder;
    r.nChains = n;
    r.jobs = 2;
    r.tamsell = TAMSELL_PROGRAM;
    return r;
  }
  // Every test here uses settings that any chain can use, so a non-empty error fails the test at
  // once, whatever the outcomes.
  std::vector<ChainOutcome> run(const ChainsRequest& r) {
    std::ostringstream log;
    std::string error;
    std::vector<ChainOutcome> outcomes = runChains(r, log, error);
    EXPECT_EQ(error, "");
    log_ = log.str();
    return outcomes;
  }
  std::string log_;
};

// The kinds in the order of the outcomes, so that a whole run can be checked with one vector
// comparison.
std::vector<ChainOutcome::Kind> kinds(const std::vector<ChainOutcome>& outcomes) {
  std::vector<ChainOutcome::Kind> k;
  for (const ChainOutcome& o : outcomes) k.push_back(o.kind);
  return k;
}

// Chain 1's results must differ from chains 2 and 3 (the chains get different seeds), and a chain
// folder must hold everything the engine needs to reproduce its results.
TEST_F(Chains, ChainsDifferAndEachFolderReplaysOnItsOwn) {
  const fs::path dir = analysis("a", kSettings);
  const std::vector<ChainOutcome> outcomes = run(request(dir, 3));
  ASSERT_EQ(kinds(outcomes), std::vector<ChainOutcome::Kind>(3, ChainOutcome::Finished)) << log_;
  EXPECT_EQ(chainsSummary(outcomes), "3 chains: 3 finished, 0 skipped, 0 failed");

  const std::map<std::string, std::string> one = resultsOf(chainFolder(dir, 1));
  ASSERT_TRUE(one.count("acceptRate.txt"));
  EXPECT_NE(one.at("acceptRate.txt"), resultsOf(chainFolder(dir, 2)).at("acceptRate.txt"));
  EXPECT_NE(one.at("qtI100_01.txt"), resultsOf(chainFolder(dir, 3)).at("qtI100_01.txt"));

  // Chain 2's folder, copied elsewhere without its results and run by the
  // engine alone, gives the same bytes.
  const fs::path copy = root_ / "copy";
  fs::create_directories(copy);
  // resultsOf is computed again for each entry; an entry is copied only when its name is not one
  // of the chain's result files.
  for (const auto& e : fs::directory_iterator(chainFolder(dir, 2)))
    if (resultsOf(chainFolder(dir, 2)).count(e.path().filename().string()) == 0)
      fs::copy_file(e.path(), copy / e.path().filename());
  std::string error;
  cli::ProcessSpec spec;
  // The engine is run with the same "-y FOLDER" form the runner uses, and its standard output is
  // compared with the console file the runner kept.
  spec.argv = {TAMSELL_PROGRAM, "-y", copy.string()};
  spec.stdoutFile = (root_ / "replay.txt").string();
  ASSERT_EQ(cli::runProcess(spec, error), 0) << error;
  EXPECT_EQ(resultsOf(copy), resultsOf(chainFolder(dir, 2)));
  EXPECT_EQ(slurp(root_ / "replay.txt"), slurp(chainFolder(dir, 2) / kConsoleFile));
}

TEST_F(Chains, RerunSkipsFinishedChainsUnlessForcedOrChanged) {
  const fs::path dir = analysis("a", kSettings);
  ASSERT_EQ(kinds(run(request(dir, 2))),
            std::vector<ChainOutcome::Kind>(2, ChainOutcome::Finished));
  // A snapshot of the whole chains folder, keyed by paths such as "chain_1/acceptRate.txt", to
  // compare the forced redo against.
  const std::map<std::string, std::string> first = filesBelow(dir / kChainsFolder);

  // A finished chain whose folder has been tampered with is still skipped:
  // the marker vouches for the inputs, not for edits inside.
  std::ofstream(chainFolder(dir, 1) / "note.txt") << "kept";
  // Three chains are asked for: chains 1 and 2 have done markers with unchanged inputs and are
  // skipped, and chain 3 is new.
  std::vector<ChainOutcome> again = run(request(dir, 3));
  EXPECT_EQ(kinds(again),
            (std::vector<ChainOutcome::Kind>{ChainOutcome::Skipped, ChainOutcome::Skipped,
                                             ChainOutcome::Finished}));
  EXPECT_EQ(slurp(chainFolder(dir, 1) / "note.txt"), "kept");

  ChainsRequest forced = request(dir, 2);
  forced.force = true;
  // Forcing redoes chains 1 and 2 with the same seeds, so every file of the first run must come
  // back byte for byte, and note.txt is gone afterwards.
  EXPECT_EQ(kinds(run(forced)), std::vector<ChainOutcome::Kind>(2, ChainOutcome::Finished));
  std::map<std::string, std::string> redone = filesBelow(dir / kChainsFolder);
  // redone[name] inserts an empty text for a file that is missing, so a missing file shows up as a
  // mismatch rather than being passed over.
  for (const auto& [name, text] : first) EXPECT_EQ(redone[name], text) << name;
  EXPECT_FALSE(fs::exists(chainFolder(dir, 1) / "note.txt"));

  // New settings: the earlier results do not count as finished.
  std::ofstream(dir / "multAl_in.txt", std::ios::binary)
      << withEntry(kSettings, "Number_of_total_iterations", "400");
  // The iteration count changed, so the inputs no longer match chain 1's marker and it runs again
  // with different results.
  EXPECT_EQ(kinds(run(request(dir, 1))), std::vector<ChainOutcome::Kind>{ChainOutcome::Finished});
  EXPECT_NE(slurp(chainFolder(dir, 1) / "acceptRate.txt"), first.at("chain_1/acceptRate.txt"));
}

TEST_F(Chains, AFailingChainDoesNotStopTheOthers) {
  const fs::path dir = analysis("a", kSettings);
  // An engine that fails for chain 2 with an error line, and is ended by
  // SIGTERM for chain 4.
  const fs::path fake = root_ / "tamsell-failing-chains";
  // The script picks the case from its second argument, which must be the chain folder; chain 2
  // prints an engine-style error and exits 1, chain 4 sends SIGTERM to itself, and the others exec
  // the real engine with the same arguments.
  std::ofstream(fake) << "#!/bin/sh\ncase \"$2\" in\n"
                         "  */chain_2) printf 'Input...\\n\\n  Error in file pheno.txt: bad\\n\\n';"
                         " exit 1;;\n"
                         "  */chain_4) kill -TERM $$;;\nesac\nexec '"
                      << TAMSELL_PROGRAM << "' \"$@\"\n";
  fs::permissions(fake, fs::perms::owner_all);
  ChainsRequest r = request(dir, 4);
  r.tamsell = fake.string();
  // One engine at a time, so the fake's two failures and the two real runs happen one after
  // another.
  r.jobs = 1;
  const std::vector<ChainOutcome> outcomes = run(r);
  EXPECT_EQ(kinds(outcomes),
            (std::vector<ChainOutcome::Kind>{ChainOutcome::Finished, ChainOutcome::Failed,
                                             ChainOutcome::Finished, ChainOutcome::Failed}));
  EXPECT_EQ(chainsSummary(outcomes),
            "4 chains: 2 finished, 0 skipped, 2 failed (chain 2, chain 4)");
  // The messages quote the engine's error and name its console output as
  // reached from the current folder.
  const std::string chains = (dir / "chains").string();
  // The message quotes the error line without its blank lines and names the console file under
  // dir/chains.
  EXPECT_EQ(outcomes[1].message,
            "the engine ended with status 1: \"Error in file pheno.txt: bad\"; see " + chains +
                "/chain_2/console.txt");
  EXPECT_EQ(outcomes[3].message,
            "the engine was stopped by SIGTERM; see " + chains + "/chain_4/console.txt");
  // A failed chain gets no done marker, which is what makes the rerun below redo it.
  EXPECT_FALSE(fs::exists(chainFolder(dir, 2) / kDoneFile));

  // The rerun redoes only the failed chains.
  r.tamsell = TAMSELL_PROGRAM;
  EXPECT_EQ(kinds(run(r)),
            (std::vector<ChainOutcome::Kind>{ChainOutcome::Skipped, ChainOutcome::Finished,
                                             ChainOutcome::Skipped, ChainOutcome::Finished}));

  // A program that cannot be started fails every chain it was to run.
  r.force = true;
  // force keeps the finished chain 3 from being skipped, and only limits the run to that one
  // chain, so there is exactly one outcome.
  r.only = 3;
  r.tamsell = (root_ / "no-such-engine").string();
  const std::vector<ChainOutcome> lost = run(r);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].k, 3);
  EXPECT_EQ(lost[0].kind, ChainOutcome::Failed);
  EXPECT_NE(lost[0].message.find("no-such-engine"), std::string::npos);
}

TEST_F(Chains, StoppedChainsResumeOnTheRerunToTheUninterruptedFiles) {
  // Enough iterations that both engines are still running when their first checkpoints appear.
  const std::string settings = withEntry(kSettings, "Number_of_total_iterations", "20000");
  const fs::path plain = analysis("plain", settings);
  ChainsRequest once = request(plain, 2);
  // The uninterrupted reference run: an empty interval means no checkpoints.
  once.checkpointEvery = "";
  ASSERT_EQ(kinds(run(once)), std::vector<ChainOutcome::Kind>(2, ChainOutcome::Finished));

  // SIGTERM to the runner once both engines have saved a checkpoint: it is
  // passed on, and the engines stop resumably.
  const fs::path dir = analysis("stopped", settings);
  ChainsRequest r = request(dir, 2);
  r.checkpointEvery = "1";
  // pthread_kill aims SIGTERM at this thread, the one inside runChains, rather than at whichever
  // thread the process would pick.
  const pthread_t runner = pthread_self();
  std::thread stopper([&] {
    // Polls every millisecond for about a minute, then signals even if a checkpoint never
    // appeared, so the test cannot hang.
    for (int i = 0; i < 60000; ++i) {
      if (fs::exists(chainFolder(dir, 1) / "tamsell.checkpoint") &&
          fs::exists(chainFolder(dir, 2) / "tamsell.checkpoint"))
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pthread_kill(runner, SIGTERM);
  });
  const std::vector<ChainOutcome> stopped = run(r);
  stopper.join();
  ASSERT_EQ(kinds(stopped), std::vector<ChainOutcome::Kind>(2, ChainOutcome::Failed)) << log_;
  EXPECT_EQ(stopped[0].message,
            "stopped on request with its state saved; run the command again to resume it");

  r.checkpointEvery = kDefaultCheckpointEvery;
  // Same inputs, so both chains resume from their checkpoints; the log must show at least chain 2
  // resuming.
  ASSERT_EQ(kinds(run(r)), std::vector<ChainOutcome::Kind>(2, ChainOutcome::Finished)) << log_;
  EXPECT_NE(log_.find("chain 2: resumed\n"), std::string::npos) << log_;
  for (int k = 1; k <= 2; ++k) {
    const std::map<std::string, std::string> got = resultsOf(chainFolder(dir, k));
    const std::map<std::string, std::string> want = resultsOf(chainFolder(plain, k));
    std::string differing;
    // Checks both ways, naming files that are missing, extra or different, so the resumed files
    // must equal the uninterrupted ones exactly.
    for (const auto& [name, bytes] : want)
      if (!got.count(name) || got.at(name) != bytes) differing += name + " ";
    for (const auto& [name, bytes] : got)
      if (!want.count(name)) differing += name + " ";
    EXPECT_EQ(differing, "") << "chain " << k << "\n" << log_;
  }
}

}  // namespace
}  // namespace chains
