// ormandel chains: independent chains of one analysis, on this machine (the
// engine as child processes, J at a time) or as a Slurm job array.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "chains/chain_folder.h"
#include "chains/runner.h"
#include "chains/slurm.h"
#include "cli/console_options.h"
#include "cli/help_format.h"
#include "cli/process.h"
#include "engine/run/rundata.h"
#include "ormandel/commands.h"
#include "report/report.h"
#include "report/writers.h"

namespace ormandel {

namespace fs = std::filesystem;

namespace {

// Settings of one chains command as the command line fills them; only 0 runs every chain, while K
// > 0 runs chain K alone and writes no pooled report.
struct ChainsOptions {
  int nChains = 0;
  std::string folder = ".";
  int jobs = 0;  // 0: the number of cores
  int only = 0;
  bool force = false;
  bool slurm = false;
  bool noSubmit = false;
  std::string checkpointEvery = chains::kDefaultCheckpointEvery;
  chains::SlurmRequest slurmRequest;
};

// This program's own path, for the Slurm tasks and to find the engine.
fs::path ownProgram() {
  std::error_code ec;
  // Reading /proc/self/exe gives the running binary; any error yields an empty path, which callers
  // treat as unknown.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

// The engine beside this program, or the name to look up on PATH.
std::string findTamsell() {
  const fs::path self = ownProgram();
  if (!self.empty()) {
    const fs::path beside = self.parent_path() / "Tamsell";
    // Used only if it is executable; otherwise the bare name is returned.
    if (access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return "Tamsell";
}

// Whether a program of this name can be started from PATH.
bool foundOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  std::size_t from = 0;
  // The loop runs while from <= size, so a trailing colon still yields a last, empty entry. Every
  // empty entry means the current directory: "/usr/bin::/bin" checks /usr/bin, then ., then /bin,
  // and an unset PATH checks only ".".
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string dir = to > from ? dirs.substr(from, to - from) : ".";
    if (access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

std::string trimmed(const std::string& message) {
  const std::size_t start = message.find_first_not_of(' ');
  // Only leading blanks go; a message of nothing but blanks comes back unchanged.
  return start == std::string::npos ? message : message.substr(start);
}

// The pooled report of every chain, written to FOLDER/chains/report.
int writePooledReport(const fs::path& folder, int nChains) {
  std::vector<fs::path> chainDirs;
  for (int k = 1; k <= nChains; ++k) chainDirs.push_back(chains::chainFolder(folder, k));
  report::Report r;
  if (std::string e = report::buildReport(chainDirs, report::ReportOptions{}, r); !e.empty()) {
    std::cerr << "ormandel chains: the pooled report: " << e << "\n";
    return 1;
  }
  // Folders of chains beyond N are left over from an earlier run of more
  // chains: they are not part of this analysis.
  int stale = nChains;
  std::error_code ec;
  while (fs::is_directory(chains::chainFolder(folder, stale + 1), ec)) ++stale;
  if (stale > nChains)
    r.notes.push_back(
        "Only the " + std::to_string(nChains) + " chains of this run are pooled; " +
        chains::chainFolder(folder, nChains + 1).string() +
        (stale > nChains + 1 ? " .. chain_" + std::to_string(stale) + " are" : std::string(" is")) +
        " left over from an earlier run and left out.");
  const fs::path out = folder / chains::kChainsFolder / "report";
  // The summary is printed before the files are written, so it shows even when writing fails.
  std::cout << "\n" << report::textSummary(r);
  if (std::string e = report::writeReportFiles(r, out); !e.empty()) {
    std::cerr << "ormandel chains: the pooled report: " << e << "\n";
    return 1;
  }
  // r.nChains counts only the chains with saved samples, so it can be below N.
  std::cout << "\nPooled report of the " << nChains << " chain folders (" << r.nChains
            << " with saved samples) written to " << out.string() << "\n";
  return 0;
}

// Takes the options by reference because it fills slurmRequest. Bad Slurm values give status 2,
// like a bad option; every later failure gives 1.
int runSlurm(ChainsOptions& o) {
  chains::SlurmRequest& r = o.slurmRequest;
  // Copied in before checkSlurmValues, so the check sees the chain count and --force.
  r.nChains = o.nChains;
  r.force = o.force;
  if (std::string err = chains::checkSlurmValues(r); !err.empty()) {
    std::cerr << "ormandel chains: " << err << "\n";
    return 2;
  }
  std::error_code ec;
  // The script and the printed commands get an absolute folder, whatever the current directory.
  // canonical fails for a missing folder, and checkFolder then supplies the message.
  const fs::path folder = fs::canonical(o.folder, ec);
  if (ec) {
    std::cerr << "ormandel chains: " << cli::checkFolder(o.folder) << "\n";
    return 1;
  }
  // Check the analysis once here, so that a task cannot fail on settings
  // that no chain could use.
  chains::ChainInputs inputs;
  if (formats::Status s = chains::readChainInputs(folder, inputs); !s.ok()) {
    std::cerr << "ormandel chains: " << trimmed(s.message) << "\n";
    return 1;
  }
  // And the data, as the engine reads them: an array whose every task would
  // fail at once is not submitted.
  if (std::string err = engine::checkRunData(folder); !err.empty()) {
    std::cerr << "ormandel chains: nothing submitted: " << err << "\n";
    return 1;
  }
  r.folder = folder.string();
  r.checkpointEvery = o.checkpointEvery;
  // A rerun submits only the chains that have not finished; they resume.
  r.tasks.clear();
  // With --force every chain is submitted again; otherwise only the chains that chainFinished does
  // not report as done are submitted.
  for (int k = 1; k <= o.nChains; ++k)
    if (o.force || !chains::chainFinished(chains::chainFolder(folder, k),
                                          chains::doneMarker(inputs, folder, k)))
      r.tasks.push_back(k);
  if (r.tasks.empty()) {
    std::cout << "All " << o.nChains << " chains have finished; \"ormandel chains " << o.nChains
              << " " << chains::shellQuote(folder.string()) << "\" writes their pooled report.\n";
    return 0;
  }
  // The script can still be written without sbatch when --no-submit is given.
  if (!o.noSubmit && !foundOnPath("sbatch")) {
    std::cerr << "ormandel chains: sbatch is not found on PATH (is this a Slurm login node?); "
                 "--no-submit writes the script without submitting it\n";
    return 1;
  }
  r.ormandel = ownProgram().string();
  if (r.ormandel.empty()) {
    std::cerr << "ormandel chains: cannot tell where this program lies, for the Slurm tasks\n";
    return 1;
  }
  const fs::path dir = folder / chains::kChainsFolder;
  // An error here lands in ec and is reported with the write failure below; ec is clear on entry
  // because canonical succeeded.
  fs::create_directories(dir, ec);
  const fs::path script = dir / chains::kSlurmScript;
  {
    std::ofstream f(script, std::ios::binary | std::ios::trunc);
    f << chains::sbatchScript(r);
    // Closing before the check makes a failed flush show in the stream state.
    f.close();
    if (!f || ec) {
      std::cerr << "ormandel chains: cannot write " << script.string() << "\n";
      return 1;
    }
  }
  fs::permissions(script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  // Built once, so the printed submit line and the real submit use the same words.
  const std::vector<std::string> command = chains::sbatchCommand(r);
  std::cout << "Wrote " << script.string() << "\n";
  if (o.noSubmit) {
    std::cout << "Submit it with:";
    for (const std::string& w : command) std::cout << " " << chains::shellQuote(w);
    std::cout << "\n";
    return 0;
  }
  cli::ProcessSpec spec;
  spec.argv = command;
  spec.stdoutFile = (dir / "sbatch.out").string();
  std::string error;
  const int status = cli::runProcess(spec, error);
  std::string jobId;
  // The first word of sbatch's captured output is taken as the job id; it is read before the
  // status is checked.
  std::ifstream(spec.stdoutFile) >> jobId;
  // A negative status means the process could not be run and error says why; a positive one is
  // sbatch's own exit status.
  if (status != 0) {
    std::cerr << "ormandel chains: sbatch failed"
              << (status < 0 ? ": " + error : " with status " + std::to_string(status)) << "\n";
    return 1;
  }
  const std::size_t nTasks = r.tasks.size();
  std::cout << "Submitted Slurm job " << jobId << ": " << nTasks
            << (nTasks == 1 ? " task, chain " : " tasks, chains ") << chains::arraySpec(r) << " of "
            << o.nChains << ". When it is done, \"ormandel chains " << o.nChains << " "
            << chains::shellQuote(folder.string())
            << "\" skips the finished chains and writes their pooled report.\n";
  return 0;
}

int runLocal(const ChainsOptions& o) {
  if (std::string err = cli::checkFolder(o.folder); !err.empty()) {
    std::cerr << "ormandel chains: " << err << "\n";
    return 1;
  }
  chains::ChainsRequest request;
  request.folder = o.folder;
  request.nChains = o.nChains;
  request.only = o.only;
  request.force = o.force;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may report 0, so the fallback is one chain at a time.
  request.jobs = o.jobs > 0 ? o.jobs : (cores > 0 ? static_cast<int>(cores) : 1);
  request.tamsell = findTamsell();
  request.checkpointEvery = o.checkpointEvery;
  std::string error;
  // Progress goes to std::cout; a non-empty error means the run as a whole could not go on, apart
  // from single failed chains.
  const std::vector<chains::ChainOutcome> outcomes = chains::runChains(request, std::cout, error);
  if (!error.empty()) {
    std::cerr << "ormandel chains: " << trimmed(error) << "\n";
    return 1;
  }
  std::cout << chains::chainsSummary(outcomes) << "\n";
  bool failed = false;
  for (const chains::ChainOutcome& c : outcomes) {
    if (c.kind != chains::ChainOutcome::Failed) continue;
    failed = true;
    std::cout << "  chain " << c.k << ": " << trimmed(c.message) << "\n";
  }
  if (failed) {
    // With --only the message is left out, since that run writes no pooled report anyway.
    if (o.only == 0) std::cout << "No pooled report while a chain has failed; rerun to redo it.\n";
    return 1;
  }
  if (o.only > 0) return 0;
  return writePooledReport(o.folder, o.nChains);
}

}  // namespace

void addChainsCommand(CLI::App& app, int& status) {
  // The options live in a shared_ptr that the callback holds, so they outlive this function;
  // status must outlive the parse, because the callback writes it.
  auto o = std::make_shared<ChainsOptions>();
  CLI::App* sub =
      app.add_subcommand("chains", "Run independent chains of one analysis, locally or on Slurm");
  // The chain count is bounded to 1..100000.
  sub->add_option("N", o->nChains, "Number of chains")->required()->check(CLI::Range(1, 100000));
  sub->add_option("FOLDER", o->folder, "Folder of the analysis (multAl_in.txt); default: current");
  sub->add_option("-j,--jobs", o->jobs, "Chains at a time (default: the number of cores)")
      ->check(cli::atLeast(1));
  CLI::Option* only = sub->add_option("--only", o->only, "Run only chain K (as a Slurm task does)")
                          ->check(cli::atLeast(1));
  sub->add_flag("--force", o->force, "Redo chains that finished before");
  sub->add_option("--checkpoint-every", o->checkpointEvery,
                  std::string("How often each chain saves its state: N sweeps or a time such as "
                              "90s or 10m (default ") +
                      chains::kDefaultCheckpointEvery +
                      "); a stopped chain resumes on the next run")
      ->check(
          [](const std::string& text) {
            // The parsed interval is thrown away; the validator uses only the verdict, an error
            // text that is empty when the interval is valid.
            cli::CheckpointInterval ignored;
            return cli::parseCheckpointInterval(text, ignored);
          },
          "INTERVAL");
  CLI::Option* slurm =
      sub->add_flag("--slurm", o->slurm, "Write an sbatch job-array script and submit it");
  sub->add_option("--partition", o->slurmRequest.partition, "Slurm partition")->needs(slurm);
  sub->add_option("--time", o->slurmRequest.time, "Slurm time limit per chain")->needs(slurm);
  sub->add_option("--mem", o->slurmRequest.mem, "Slurm memory per chain")->needs(slurm);
  sub->add_flag("--no-submit", o->noSubmit, "With --slurm: write the script only")->needs(slurm);
  // --only and --slurm exclude each other, because Slurm tasks pick their own chain.
  only->excludes(slurm);
  sub->callback([o, &status] {
    // Checked here rather than by a validator, because the bound is N, which is known only after
    // parsing.
    if (o->only > o->nChains) {
      std::cerr << "ormandel chains: --only " << o->only << " is not one of the " << o->nChains
                << " chains\n";
      status = 2;
      return;
    }
    status = o->slurm ? runSlurm(*o) : runLocal(*o);
  });
}

}  // namespace ormandel
