/*
 * Runs one replicate of a study from start to end and stores what it found. runReplicate locks the
 * replicate's folder and skips the work when a matching completion marker and a readable result
 * are already there. Otherwise analyse does the steps in order: it empties the folder, writes
 * seeded simulation parameters and copies the case's inputs, runs the simulator, writes seeded
 * analysis settings, runs the engine, then reads the truth, builds the Bayesian report and the
 * genome scan and turns both into calls. The result is written before the marker, so a marker only
 * exists beside a complete result. The seeds come from the case's seeds and the replicate number
 * through chains' seed functions.
 */
#include "study/replicate.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "chains/chain_folder.h"
#include "chains/folder_lock.h"
#include "chains/seed.h"
#include "cli/process.h"
#include "formats/tokens.h"
#include "report/report.h"
#include "report/writers.h"
#include "scan/scan.h"
#include "scan/writers.h"

namespace study {

namespace fs = std::filesystem;
using formats::Status;

namespace {

using chains::fnv1a;
using chains::writeText;

// Writes the file under a temporary name and renames it into place, so that
// the file is either absent or whole.
bool writeAtomically(const fs::path& file, const std::string& text) {
  // The temporary file sits beside the target, so the rename stays within one directory and
  // replaces any older file.
  const fs::path tmp = file.string() + ".tmp";
  if (!writeText(tmp, text)) return false;
  std::error_code ec;
  fs::rename(tmp, file, ec);
  return !ec;
}

// Runs a console program in batch mode in dir, its console kept in dir/console.
Status runProgram(const std::string& program, const fs::path& dir, const char* console) {
  cli::ProcessSpec spec;
  spec.argv = {program, "-y", dir.string()};
  spec.stdoutFile = (dir / console).string();
  spec.stderrFile = spec.stdoutFile;
  spec.tiedToParent = true;  // never outlives the replicate that waits for it
  std::string error;
  const int status = cli::runProcess(spec, error);
  // runProcess's status decides the message: 0 is success, a negative value means the program
  // never started, and any other value is its exit status.
  if (status == 0) return {};
  if (status < 0) return Status::failure(program + " cannot be started: " + error);
  return Status::failure(fs::path(program).filename().string() + " ended with status " +
                         std::to_string(status) + "; see " + (dir / console).string());
}

Status prepare(const StudyCase& c, const ReplicateRequest& q, const fs::path& dir) {
  std::error_code ec;
  // Removes what an interrupted earlier run left behind, so every attempt starts from an empty
  // folder.
  fs::remove_all(dir, ec);
  if (ec) return Status::failure("cannot empty " + dir.string() + ": " + ec.message());
  fs::create_directories(dir, ec);
  if (ec) return Status::failure("cannot create " + dir.string() + ": " + ec.message());
  // The simulator writes its allele logs: they are the replicate's truth.
  formats::SimulationParams sim = c.sim;
  sim.seed = simulationSeed(c, q.replicate);
  // The allele logs are what readTruth reads later in analyse.
  sim.saveLogs = true;
  if (!writeText(dir / formats::kSimuParamFileName,
                 formats::simuParamsText(sim, formats::SimuFileKind::run)))
    return Status::failure("cannot write " + (dir / formats::kSimuParamFileName).string());
  for (const std::string& name : c.inputs) {
    fs::copy_file(q.caseDir / name, dir / name, fs::copy_options::overwrite_existing, ec);
    if (ec)
      return Status::failure("cannot copy " + name + " to " + dir.string() + ": " + ec.message());
  }
  return {};
}

Status writeAnalysisSettings(const StudyCase& c, const ReplicateRequest& q, const fs::path& dir) {
  std::string withSeed, settings, error;
  // Two steps, and each can fail: first the case's seed in the analysis text is replaced, then the
  // secondary seed is added to that text. Either failure returns its own error.
  if (!chains::replaceSeed(c.analysisText, analysisSeed(c, q.replicate), withSeed, error) ||
      !chains::withSecondarySeed(withSeed, analysisSecondarySeed(c, q.replicate), settings, error))
    return Status::failure(error);
  if (!writeText(dir / formats::kSettingsFile, settings))
    return Status::failure("cannot write " + (dir / formats::kSettingsFile).string());
  return {};
}

// The calls of the report: regions with a posterior probability of at
// least kCallProbability, placed at the mean sampled position (the mode
// where no position was sampled).
std::vector<Call> bayesCalls(const report::Report& rep) {
  std::vector<Call> calls;
  for (const report::Region& g : rep.regions) {
    // Written as a negation so that a NaN posterior is never called.
    if (!(g.posteriorProb >= kCallProbability)) continue;
    Call c;
    c.chromosome = g.chromosome;
    // A mean of NaN means no position was sampled, so the call falls back to the mode.
    c.positionCM = std::isfinite(g.meanCM) ? g.meanCM : g.modeCM;
    c.lowCM = g.hpdLowCM;
    c.highCM = g.hpdHighCM;
    c.strength = g.posteriorProb;
    c.partition = g.bestPartition;
    calls.push_back(std::move(c));
  }
  return calls;
}

// The calls of the scan: its peaks, each above the 5% threshold.
std::vector<Call> scanCalls(const scan::ScanResult& s) {
  std::vector<Call> calls;
  for (const scan::Peak& p : s.peaks) {
    // A peak exactly at the threshold counts, and a NaN LOD never does.
    if (!(p.lod >= s.threshold5)) continue;
    Call c;
    // Scan chromosomes count from 0. Adding 1 puts them on the numbering that the truth and the
    // Bayesian calls use, which matchCall compares.
    c.chromosome = p.chr + 1;
    c.positionCM = s.pos[static_cast<std::size_t>(p.index)].cM;
    c.lowCM = p.lowCM;
    c.highCM = p.highCM;
    c.strength = p.lod;
    calls.push_back(std::move(c));
  }
  return calls;
}

Status analyse(const StudyCase& c, const ReplicateRequest& q, const fs::path& dir) {
  // Each step runs only if the one before it succeeded. The first failure is returned as it
  // stands.
  if (Status s = prepare(c, q, dir); !s.ok()) return s;
  if (Status s = runProgram(q.brackwen, dir, kSimulatorConsole); !s.ok()) return s;
  if (Status s = writeAnalysisSettings(c, q, dir); !s.ok()) return s;
  if (Status s = runProgram(q.tamsell, dir, kEngineConsole); !s.ok()) return s;

  ReplicateResult result;
  result.replicate = q.replicate;
  result.simulationSeed = simulationSeed(c, q.replicate);
  result.analysisSeed = analysisSeed(c, q.replicate);
  // Reads the truth from the allele logs the simulator wrote because prepare set saveLogs.
  if (Status s = readTruth(dir, c.nPar, result.truth); !s.ok()) return s;

  report::Report rep;
  if (std::string e = report::buildReport({dir}, report::ReportOptions{}, rep); !e.empty())
    return Status::failure("the report: " + e);
  if (std::string e = report::writeReportFiles(rep, dir / "report"); !e.empty())
    return Status::failure("the report: " + e);
  // Picks the QTL count with the highest posterior. Starting at -1 lets any non-negative posterior
  // win, and on a tie the first row is kept.
  double best = -1;
  for (const report::NumberRow& n : rep.numberRows)
    if (n.posterior > best) {
      best = n.posterior;
      result.nQtlMode = n.nQtl;
    }
  result.bayes = bayesCalls(rep);

  scan::ScanOptions options;
  options.model = scan::Model::founder;
  options.nPerm = q.nPerm;
  options.jobs = 1;  // replicates already run side by side
  scan::ScanResult sr;
  if (std::string e = scan::runScan(dir, options, sr); !e.empty())
    return Status::failure("the scan: " + e);
  if (std::string e = scan::writeScanFiles(sr, dir / "scan"); !e.empty())
    return Status::failure("the scan: " + e);
  result.threshold5 = sr.threshold5;
  result.scan = scanCalls(sr);

  // The result comes before the marker. A replicate stopped here has no marker and is redone.
  if (!writeAtomically(dir / kResultFile, resultJson(result)))
    return Status::failure("cannot write " + (dir / kResultFile).string());
  return {};
}

}  // namespace

int simulationSeed(const StudyCase& c, int r) {
  return chains::chainSeed(c.sim.seed, r);
}

int analysisSeed(const StudyCase& c, int r) {
  return chains::chainSeed(c.set.seed, r);
}

int analysisSecondarySeed(const StudyCase& c, int r) {
  return chains::chainSecondarySeed(c.set.seed, r);
}

fs::path replicateFolder(const fs::path& out, int r) {
  char name[32];
  // At least four digits: replicate 7 gives rep_0007, and 12345 gives rep_12345.
  std::snprintf(name, sizeof name, "rep_%04d", r);
  return out / name;
}

std::string doneMarker(const StudyCase& c, const fs::path& caseDir, int r, int nPerm) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  // Chains the hash over the simulation text, then the analysis text, then each input's name and
  // contents. A change to any of them gives a different marker.
  h = fnv1a(fnv1a(h, c.simulationText), c.analysisText);
  for (const std::string& name : c.inputs) {
    std::string text;
    formats::readFileText(caseDir / name, text);
    // A newline follows the name, which separates the name from the file's text in the hashed
    // stream.
    h = fnv1a(fnv1a(h, name + '\n'), text);
  }
  std::ostringstream marker;
  marker << "simulation seed " << simulationSeed(c, r) << "\nanalysis seed " << analysisSeed(c, r)
         << "\npermutations " << nPerm << "\ninputs " << std::hex << h << "\n";
  return marker.str();
}

bool replicateFinished(const fs::path& dir, const std::string& marker) {
  std::string text;
  ReplicateResult result;
  // All three must hold: the marker file reads, it equals the expected text, and the result
  // parses. An old or damaged replicate is redone.
  return formats::readFileText(dir / kDoneFile, text) && text == marker &&
         readResult(dir, result).ok();
}

ReplicateOutcome runReplicate(const StudyCase& c, const ReplicateRequest& q, std::string& message) {
  const fs::path dir = replicateFolder(q.out, q.replicate);
  std::error_code ec;
  fs::create_directories(q.out, ec);
  chains::FolderLock lock;
  // A non-empty string means the folder could not be locked. The replicate then fails without
  // touching the folder.
  if (std::string busy = chains::lockChainFolder(dir, lock); !busy.empty()) {
    message = busy;
    return ReplicateOutcome::failed;
  }
  // Unlocks the folder on every return after the lock, whether the run finishes, is skipped or
  // fails.
  struct Unlock {
    chains::FolderLock& lock;
    ~Unlock() { chains::unlockChainFolder(lock); }
  } unlock{lock};
  const std::string marker = doneMarker(c, q.caseDir, q.replicate, q.nPerm);
  // With force, the check is skipped and even a finished replicate is redone.
  if (!q.force && replicateFinished(dir, marker)) return ReplicateOutcome::skipped;
  if (Status s = analyse(c, q, dir); !s.ok()) {
    message = s.message;
    return ReplicateOutcome::failed;
  }
  // The marker comes last: a replicate stopped anywhere before is redone.
  if (!writeAtomically(dir / kDoneFile, marker)) {
    message = "cannot write " + (dir / kDoneFile).string();
    return ReplicateOutcome::failed;
  }
  return ReplicateOutcome::finished;
}

Status readResult(const fs::path& dir, ReplicateResult& result) {
  std::string text;
  if (!formats::readFileText(dir / kResultFile, text))
    return Status::failure("the result of " + dir.string() + " is not found");
  // Puts the folder's path before the parser's message, so the bad file can be found.
  if (Status s = parseResult(text, result); !s.ok())
    return Status::failure(dir.string() + ": " + s.message);
  return {};
}

}  // namespace study
