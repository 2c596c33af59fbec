// One replicate of a study, in its own folder DIR/rep_NNNN: the case's
// settings with the replicate's seeds and the files they need, the
// simulator's and the engine's files and console transcripts (brackwen.txt,
// tamsell.txt), the QTL report (report/), the genome scan (scan/), the
// replicate's result (replicate.json) and, written last, the completion
// marker (replicate.done).
//
// Seeds. Replicate r simulates with the seed that "ormandel chains" would
// give chain r of the case's simulation seed, and analyses with chain r's
// seed and secondary seed of the case's analysis seed: fixed functions of
// the case's seed and r, different for every replicate, whatever the number
// of replicates (see chains/seed.h).
#pragma once

#include <filesystem>
#include <string>

#include "formats/status.h"
#include "study/case.h"
#include "study/summary.h"

namespace study {

// Files of a replicate folder (all among kReplicateOwnFiles).
inline constexpr const char* kResultFile = "replicate.json";
inline constexpr const char* kDoneFile = "replicate.done";
inline constexpr const char* kSimulatorConsole = "brackwen.txt";
inline constexpr const char* kEngineConsole = "tamsell.txt";

// Permutations of each replicate's scan unless asked otherwise: enough for
// a 5% threshold, few enough that the scan costs less than the analysis.
inline constexpr int kDefaultPermutations = 200;

int simulationSeed(const StudyCase& c, int r);
int analysisSeed(const StudyCase& c, int r);
int analysisSecondarySeed(const StudyCase& c, int r);

// DIR/rep_0001 ... (four digits at least).
std::filesystem::path replicateFolder(const std::filesystem::path& out, int r);

struct ReplicateRequest {
  std::filesystem::path caseDir;     // the case folder
  std::filesystem::path out;         // the study's folder DIR
  int replicate = 1;                 // r, from 1
  int nPerm = kDefaultPermutations;  // permutations of the scan's threshold, >= 1
  bool force = false;                // redo a finished replicate
  std::string brackwen;              // the simulator program: a path, or a name on PATH
  std::string tamsell;               // the engine program
};

// Text of replicate r's completion marker: its seeds, the permutations and
// a fingerprint of the case's files, so that a replicate of a case changed
// since is not taken for finished.
std::string doneMarker(const StudyCase& c, const std::filesystem::path& caseDir, int r, int nPerm);

// True when dir holds a completion marker equal to marker and a result file
// that reads.
bool replicateFinished(const std::filesystem::path& dir, const std::string& marker);

// What running a replicate came to.
enum class ReplicateOutcome { finished, skipped, failed };

// Runs replicate r (unless it finished before): empties its folder, writes
// the settings, runs the simulator and the engine as child processes,
// reports, scans, writes the result and then the marker. The folder is
// locked while it runs. On failure, message says what went wrong.
ReplicateOutcome runReplicate(const StudyCase& c, const ReplicateRequest& request,
                              std::string& message);

// Reads a finished replicate's result file.
formats::Status readResult(const std::filesystem::path& dir, ReplicateResult& result);

// The JSON text of a replicate's result, and its reader.
std::string resultJson(const ReplicateResult& result);
formats::Status parseResult(const std::string& text, ReplicateResult& result);

}  // namespace study
