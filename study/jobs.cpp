/*
 * Builds the command line that runs one replicate and uses it in two ways: runLocally starts
 * replicates as child processes, keeps at most a set number running, and reaps them with waitpid;
 * studySbatchScript writes a Slurm array script whose tasks run the same command. Both depend on
 * the layout of replicateArgv, where the replicate number sits at index 3: locally it holds the
 * real number, and in the script that word becomes the array task id. studySbatchCommand submits
 * the script from the study's folder, so Slurm's relative output names land there.
 */
#include "study/jobs.h"

#include <sys/wait.h>

#include <cerrno>
#include <map>
#include <ostream>

#include "cli/process.h"
#include "study/replicate.h"

namespace study {

namespace fs = std::filesystem;

std::vector<std::string> replicateArgv(const ReplicateCommand& c, int r) {
  // The order is fixed: studySbatchScript swaps argv[3], the value after "--only", for the array
  // task id. Moving an argument would break that swap.
  std::vector<std::string> argv = {c.ormandel,     "study",
                                   "--only",       std::to_string(r),
                                   "--replicates", std::to_string(c.replicates),
                                   "--perm",       std::to_string(c.nPerm),
                                   "--out",        c.out.string()};
  if (c.force) argv.push_back("--force");
  // The case folder goes last, after every option, as the one positional argument.
  argv.push_back(c.caseDir.string());
  return argv;
}

std::vector<int> runLocally(const ReplicateCommand& c, const std::vector<int>& replicates, int jobs,
                            std::ostream& log) {
  // Each slot stays at -1 until its child is reaped. This covers replicates that could not start
  // and those left running when waiting stops.
  std::vector<int> status(replicates.size(), -1);
  std::map<pid_t, std::size_t> running;  // pid -> index in replicates
  std::size_t next = 0;
  // A jobs value of zero or below is treated as 1, so at least one replicate runs at a time.
  const std::size_t most = static_cast<std::size_t>(jobs < 1 ? 1 : jobs);
  while (next < replicates.size() || !running.empty()) {
    // Starts replicates until the pool is full or none are left. A failed start takes no slot, so
    // the next replicate is tried at once.
    while (next < replicates.size() && running.size() < most) {
      const std::size_t i = next++;
      const int r = replicates[i];
      cli::ProcessSpec spec;
      spec.argv = replicateArgv(c, r);
      spec.stdoutFile = replicateFolder(c.out, r).string() + ".log";
      spec.stderrFile = spec.stdoutFile;
      spec.tiedToParent = true;  // a replicate never outlives the study that runs it
      const cli::Started started = cli::startProcess(spec);
      if (started.pid <= 0) {
        log << "replicate " << r << ": failed, " << started.error << "\n" << std::flush;
        continue;
      }
      running[started.pid] = i;
      log << "replicate " << r << ": started\n" << std::flush;
    }
    // The inner loop only leaves with nothing running once every replicate was tried, so this
    // continue ends the outer loop.
    if (running.empty()) continue;
    int raw = 0;
    pid_t pid;
    // Passing -1 reaps any child of the process, not only these. That is why the header requires
    // that nothing else waits for children. Calls cut short by a signal are retried.
    do pid = waitpid(-1, &raw, 0);
    while (pid < 0 && errno == EINTR);
    // With no child left to wait for, the loop stops. Any replicate still in running keeps its -1.
    if (pid < 0) break;  // nothing left to wait for: the rest stay failed
    const auto it = running.find(pid);
    if (it == running.end()) continue;  // not one of ours
    const std::size_t i = it->second;
    running.erase(it);
    // Uses the shell's convention: a normal exit gives its exit code, and a child killed by signal
    // 9 gives 128 + 9 = 137.
    status[i] = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    log << "replicate " << replicates[i];
    if (status[i] == 0)
      log << ": finished\n";
    else
      log << ": failed, see " << replicateFolder(c.out, replicates[i]).string() << ".log\n";
    log << std::flush;
  }
  return status;
}

std::string studySbatchScript(const ReplicateCommand& c, const chains::SlurmRequest& slurm) {
  std::string s = "#!/bin/sh\n";
  s += "# Replicates of the study of one case, one array task each.\n";
  s += "#SBATCH --job-name=ormandel-study\n";
  s += "#SBATCH --array=" + chains::arraySpec(slurm) + "\n";
  s += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
  s += "#SBATCH --output=slurm-%A_%a.out\n";
  if (!slurm.partition.empty()) s += "#SBATCH --partition=" + slurm.partition + "\n";
  if (!slurm.time.empty()) s += "#SBATCH --time=" + slurm.time + "\n";
  if (!slurm.mem.empty()) s += "#SBATCH --mem=" + slurm.mem + "\n";
  // Replicate 0 is only a placeholder here; the loop below replaces argv[3].
  const std::vector<std::string> argv = replicateArgv(c, 0);
  s += "exec";
  for (std::size_t i = 0; i < argv.size(); ++i) {
    s += ' ';
    // The task id is put in double quotes so the shell expands it when the task runs. Every other
    // word goes through shellQuote.
    s += i == 3 ? std::string("\"$SLURM_ARRAY_TASK_ID\"") : chains::shellQuote(argv[i]);
  }
  return s + "\n";
}

std::vector<std::string> studySbatchCommand(const ReplicateCommand& c) {
  // With --parsable, sbatch prints just the job id. With --chdir, the relative slurm-%A_%a.out
  // files are written in the study's folder.
  return {"sbatch", "--parsable", "--chdir=" + c.out.string(), (c.out / kSlurmScript).string()};
}

}  // namespace study
