// Running a study's replicates: on this machine as child processes of this
// program ("ormandel study --only R ..."), a fixed number at a time, or as a
// Slurm job array whose task R runs the same command.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "chains/slurm.h"

namespace study {

inline constexpr const char* kSlurmScript = "study.sbatch";  // in the study's folder

// The command line that runs one replicate, its number left out: what a
// child or a Slurm task runs with "--only R" added.
struct ReplicateCommand {
  std::string ormandel;           // absolute path of this program
  std::filesystem::path caseDir;  // absolute path of the case
  std::filesystem::path out;      // absolute path of the study's folder
  int replicates = 1;             // --replicates
  int nPerm = 0;                  // --perm
  bool force = false;             // --force
};

// argv of replicate r's command.
std::vector<std::string> replicateArgv(const ReplicateCommand& c, int r);

// Runs the replicates (numbers from 1), jobs at a time, each as a child
// process whose standard output and error go to DIR/rep_NNNN.log. Writes a
// line per replicate as it starts and ends on log. Returns each one's exit
// status (as cli::waitProcess gives it; -1 when it could not start), in the
// order of `replicates`.
// REQUIRES: no other part of the process waits for its child processes.
std::vector<int> runLocally(const ReplicateCommand& c, const std::vector<int>& replicates, int jobs,
                            std::ostream& log);

// The sbatch script running the given replicates as an array.
// REQUIRES: chains::checkSlurmValues(slurm) is empty; slurm.tasks lists the
// replicates.
std::string studySbatchScript(const ReplicateCommand& c, const chains::SlurmRequest& slurm);

// The sbatch command submitting the script from the study's folder.
std::vector<std::string> studySbatchCommand(const ReplicateCommand& c);

}  // namespace study
