// ormandel study: power, false QTL and interval coverage of a design. Each
// replicate simulates the case, analyses it with the engine, reports and
// scans it; the study sums the replicates up in study.tsv, false.tsv,
// summary.json and study.html.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "chains/slurm.h"
#include "cli/console_options.h"
#include "cli/help_format.h"
#include "cli/process.h"
#include "ormandel/commands.h"
#include "report/writers.h"
#include "study/case.h"
#include "study/jobs.h"
#include "study/replicate.h"
#include "study/summary.h"
#include "study/writers.h"

namespace ormandel {

namespace fs = std::filesystem;

namespace {

// Bound to the study options by CLI11. runStudy reads it, and submit also fills in slurmRequest.
struct StudyArgs {
  std::string caseDir;
  std::string out;  // empty: CASE/study
  int replicates = 20;
  int jobs = 0;  // 0: the number of cores
  // 0 runs the study; R runs only replicate R.
  int only = 0;
  int nPerm = study::kDefaultPermutations;
  bool force = false;
  bool slurm = false;
  bool noSubmit = false;
  chains::SlurmRequest slurmRequest;
};

// The running executable's path, read from /proc/self/exe on Linux; empty when it cannot be read.
fs::path ownProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

// The program beside this one, or the name to look up on PATH.
std::string findProgram(const char* name) {
  const fs::path self = ownProgram();
  if (!self.empty()) {
    const fs::path beside = self.parent_path() / name;
    // Used only when the file there is executable; otherwise the bare name is returned for a later
    // PATH lookup.
    if (access(beside.c_str(), X_OK) == 0) return beside.string();
  }
  return name;
}

// Adds the subcommand prefix to every message. The status is 1 unless given, and 2 is passed for
// usage errors.
int fail(const std::string& message, int status = 1) {
  std::cerr << "ormandel study: " << message << "\n";
  return status;
}

// Runs the single replicate that --only names, into its folder under out, with Brackwen and
// Tamsell looked up beside this program. A replicate finished before counts as a success.
int runOne(const study::StudyCase& c, const StudyArgs& a, const fs::path& caseDir,
           const fs::path& out) {
  study::ReplicateRequest q;
  q.caseDir = caseDir;
  q.out = out;
  q.replicate = a.only;
  q.nPerm = a.nPerm;
  q.force = a.force;
  q.brackwen = findProgram("Brackwen");
  q.tamsell = findProgram("Tamsell");
  std::string message;
  switch (study::runReplicate(c, q, message)) {
    case study::ReplicateOutcome::finished:
      std::cout << "replicate " << a.only << ": finished\n";
      return 0;
    case study::ReplicateOutcome::skipped:
      std::cout << "replicate " << a.only << ": finished before, skipped\n";
      return 0;
    case study::ReplicateOutcome::failed:
      break;
  }
  // Only the failed outcome reaches this line, carrying runReplicate's message.
  return fail("replicate " + std::to_string(a.only) + ": " + message);
}

int submit(const study::ReplicateCommand& command, StudyArgs& a, const std::vector<int>& todo) {
  chains::SlurmRequest& r = a.slurmRequest;
  // nChains is the full replicate count, while tasks lists only the replicates left. For example,
  // 20 replicates with 1 to 17 done gives tasks 18, 19 and 20.
  r.nChains = a.replicates;
  r.tasks = todo;
  std::error_code ec;
  // The folder error is checked together with the write below, since either one leaves no usable
  // script.
  fs::create_directories(command.out, ec);
  const fs::path script = command.out / study::kSlurmScript;
  {
    std::ofstream f(script, std::ios::binary | std::ios::trunc);
    f << study::studySbatchScript(command, r);
    f.close();
    if (!f || ec) return fail("cannot write " + script.string());
  }
  // Adds execute permission for owner, group and others and keeps the existing bits.
  fs::permissions(script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  const std::vector<std::string> sbatch = study::studySbatchCommand(command);
  std::cout << "Wrote " << script.string() << "\n";
  if (a.noSubmit) {
    std::cout << "Submit it with:";
    // Each word is shell-quoted, so the printed command can be pasted as it is.
    for (const std::string& w : sbatch) std::cout << " " << chains::shellQuote(w);
    std::cout << "\n";
    return 0;
  }
  cli::ProcessSpec spec;
  spec.argv = sbatch;
  // sbatch's standard output goes to sbatch.out, and its first word is read back as the job id.
  spec.stdoutFile = (command.out / "sbatch.out").string();
  std::string error;
  const int status = cli::runProcess(spec, error);
  std::string jobId;
  std::ifstream(spec.stdoutFile) >> jobId;
  // A negative status means the process could not be run, with error saying why; a positive one is
  // sbatch's own exit status.
  if (status != 0)
    return fail(status < 0 ? "sbatch failed: " + error
                           : "sbatch failed with status " + std::to_string(status));
  std::cout << "Submitted job array " << jobId << " of " << todo.size()
            << " replicates. When it is done, run the same command without --slurm: it skips "
               "the finished replicates and writes the study's files.\n";
  return 0;
}

// Reads the finished replicates, writes the study's files and prints the
// tables.
int summariseStudy(const study::StudyCase& c, const StudyArgs& a, const fs::path& caseDir,
                   const fs::path& out) {
  std::vector<study::ReplicateResult> results;
  study::StudyInfo info;
  info.caseFolder = a.caseDir;
  info.replicatesAsked = a.replicates;
  info.nPerm = a.nPerm;
  // Replicates are numbered 1 to replicates; each one either yields a result or joins info.failed.
  for (int r = 1; r <= a.replicates; ++r) {
    const fs::path dir = study::replicateFolder(out, r);
    study::ReplicateResult result;
    // A replicate counts only when its folder holds the done marker computed from the case, its
    // folder, its number and the permutation count, and its result reads back.
    if (!study::replicateFinished(dir, study::doneMarker(c, caseDir, r, a.nPerm)) ||
        !study::readResult(dir, result).ok()) {
      info.failed.push_back(r);
      continue;
    }
    results.push_back(std::move(result));
  }
  // The summary and files cover only the replicates that were read back.
  const study::StudySummary s = study::summarise(results);
  if (std::string e = study::writeStudyFiles(s, info, out); !e.empty()) return fail(e);
  std::cout << "\n" << study::studyTable(s) << "\n" << study::falseTable(s);
  std::cout << "\nStudy of " << results.size() << " replicates written to " << out.string() << "\n";
  // Any missing replicate makes the exit status 1 even though the files were written. For example,
  // 20 asked and 18 read prints "2 replicates did not finish".
  if (info.failed.empty()) return 0;
  std::cout << info.failed.size() << " replicates did not finish; rerun to redo them.\n";
  return 1;
}

int runStudy(StudyArgs& a) {
  // Checked first as a usage error (exit 2), before the case folder is looked at.
  if (a.only > a.replicates)
    return fail("--only " + std::to_string(a.only) + " is not one of the " +
                    std::to_string(a.replicates) + " replicates",
                2);
  if (std::string e = cli::checkFolder(a.caseDir); !e.empty()) return fail(e);
  if (a.slurm)
    if (std::string e = chains::checkSlurmValues(a.slurmRequest); !e.empty()) return fail(e, 2);
  std::error_code ec;
  // The canonical path is absolute and free of links; it goes into every replicate command and
  // script.
  const fs::path caseDir = fs::canonical(a.caseDir, ec);
  // When canonical fails, checkFolder is asked again to word the error.
  if (ec) return fail(cli::checkFolder(a.caseDir));
  // A relative --out is resolved against the current directory.
  const fs::path out = fs::absolute(a.out.empty() ? caseDir / "study" : fs::path(a.out), ec);
  if (ec) return fail("cannot tell where the study's folder " + a.out + " lies");
  study::StudyCase c;
  if (formats::Status s = study::readCase(caseDir, c); !s.ok()) return fail(s.message);
  // --only runs one replicate and returns without summarising the study.
  if (a.only > 0) return runOne(c, a, caseDir, out);

  std::vector<int> todo;
  // With --force every replicate is redone; otherwise only those without a matching done marker
  // are.
  for (int r = 1; r <= a.replicates; ++r)
    if (a.force || !study::replicateFinished(study::replicateFolder(out, r),
                                             study::doneMarker(c, caseDir, r, a.nPerm)))
      todo.push_back(r);
  study::ReplicateCommand command;
  command.ormandel = ownProgram().string();
  command.caseDir = caseDir;
  command.out = out;
  command.replicates = a.replicates;
  command.nPerm = a.nPerm;
  command.force = a.force;
  // The replicate command reruns this program, so its path has to be known.
  if (command.ormandel.empty()) return fail("cannot tell where this program lies");
  if (a.slurm) {
    // With nothing left to submit, the study is summarised at once instead of writing a script.
    if (todo.empty()) {
      std::cout << "All " << a.replicates << " replicates have finished.\n";
      return summariseStudy(c, a, caseDir, out);
    }
    return submit(command, a, todo);
  }
  fs::create_directories(out, ec);
  if (ec) return fail("cannot create " + out.string() + ": " + ec.message());
  const unsigned cores = std::thread::hardware_concurrency();
  const int jobs = a.jobs > 0 ? a.jobs : (cores > 0 ? static_cast<int>(cores) : 1);
  if (todo.size() < static_cast<std::size_t>(a.replicates))
    std::cout << a.replicates - static_cast<int>(todo.size())
              << " replicates finished before, skipped\n";
  study::runLocally(command, todo, jobs, std::cout);
  return summariseStudy(c, a, caseDir, out);
}

}  // namespace

void addStudyCommand(CLI::App& app, int& status) {
  // The shared_ptr is captured by the callback, keeping the bound fields alive.
  auto a = std::make_shared<StudyArgs>();
  CLI::App* sub = app.add_subcommand(
      "study", "Power, false QTL and interval coverage of a design, over simulated replicates");
  sub->add_option("CASE", a->caseDir, "Folder with simuAl_in.txt, its pedigree and multAl_in.txt")
      ->required();
  sub->add_option("-r,--replicates", a->replicates, "Replicates (default 20)")
      ->check(CLI::Range(1, 9999));
  sub->add_option("-j,--jobs", a->jobs, "Replicates at a time (default: the number of cores)")
      ->check(cli::atLeast(1));
  sub->add_option("--perm", a->nPerm,
                  "Permutations of each replicate's scan threshold (default " +
                      std::to_string(study::kDefaultPermutations) + ")")
      ->check(CLI::Range(20, 1000000));
  sub->add_option("--out", a->out, "Folder of the study (default: CASE/study)");
  CLI::Option* only =
      sub->add_option("--only", a->only, "Run only replicate R (as a job or a Slurm task does)")
          ->check(cli::atLeast(1));
  sub->add_flag("--force", a->force, "Redo replicates that finished before");
  CLI::Option* slurm =
      sub->add_flag("--slurm", a->slurm, "Write an sbatch job-array script and submit it");
  // needs(slurm) makes each of these a usage error without --slurm.
  sub->add_option("--partition", a->slurmRequest.partition, "Slurm partition")->needs(slurm);
  sub->add_option("--time", a->slurmRequest.time, "Slurm time limit per replicate")->needs(slurm);
  sub->add_option("--mem", a->slurmRequest.mem, "Slurm memory per replicate")->needs(slurm);
  sub->add_flag("--no-submit", a->noSubmit, "With --slurm: write the script only")->needs(slurm);
  // --only together with --slurm is a usage error.
  only->excludes(slurm);
  sub->callback([a, &status] { status = runStudy(*a); });
}

}  // namespace ormandel
