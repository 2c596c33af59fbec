#include "engine/run/tamsell.h"

#include <cmath>
#include <fstream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/data/covariates.h"
#include "engine/data/datasize.h"
#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/driver/chaininit.h"
#include "engine/driver/driver.h"
#include "engine/run/console.h"
#include "engine/run/progress.h"
#include "engine/run/resume.h"
#include "engine/run/rundata.h"
#include "formats/acceptrate.h"
#include "formats/analysis_settings.h"
#include "formats/binfile.h"
#include "formats/resultnames.h"
#include "formats/settings_check.h"
#include "formats/tokens.h"
#include "numerics/console_mode.h"
#include "numerics/datasize.h"
#include "numerics/random.h"
#include "numerics/textfmt.h"

namespace engine {

using formats::checkRunLengths;
using formats::intensityFileName;
using formats::kAcceptRateFile;
using formats::kSettingsFile;
using formats::mcErrFileName;
using formats::readFileText;
using formats::readSeed;
using formats::readSettingsBody;
using formats::readSettingsHead;
using formats::resolveIn;
using formats::TokenReader;
using formats::varianceFileName;

namespace {

// Prints a fatal message framed by line ends, runs the quit prompt and gives
// the exit status of a failed run.
int fatal(std::istream& in, std::ostream& out, const Status& status) {
  out << "\n" << status.message << "\n";
  quitPrompt(in, out);
  return 1;
}

// Creates (truncating) a result file and writes text into it.
bool createResultFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream f(file, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!f) return false;
  f << text;
  f.close();
  return !f.fail();
}

Status cannotCreate(const std::string& name) {
  return Status::failure("  The result file cannot be created: " + name);
}

// The burn-in and thinning checks, with re-entry at the console.
Status checkBurnIn(std::istream& in, std::ostream& out, AnalysisSettings& set) {
  const Status notANumber = Status::failure(
      "  Error: the burn-in and the iterations per save typed at the console must be whole "
      "numbers");
  bool reentered = false;
  if (set.burnIn % set.thin != 0) {
    out << "\nburnIn not divisible by thin.  re-enter burnIn: " << std::flush;
    std::optional<int> burnIn = readConsoleInt(in);
    if (!burnIn) return notANumber;
    set.burnIn = *burnIn;
    out << "\n";
    reentered = true;
  }
  if (set.burnIn / set.thin < 10) {
    out << "\nWarning: 'BurnIn' too small or 'thin' too large!\nPlease re-enter: burnIn, thin "
        << std::flush;
    std::optional<int> burnIn = readConsoleInt(in);
    if (!burnIn) return notANumber;
    std::optional<int> thin = readConsoleInt(in);
    if (!thin) return notANumber;
    set.burnIn = *burnIn;
    set.thin = *thin;
    reentered = true;
  }
  if (!reentered) return {};
  const std::string source = "the values typed at the console";
  if (Status s = checkRunLengths(set, source); !s.ok()) return s;
  if (set.burnIn < 2LL * set.thin)
    return Status::failure("  Error in " + source + ": the burn-in (" + std::to_string(set.burnIn) +
                           ") must be at least twice the iterations per save (" +
                           std::to_string(set.thin) + ")");
  return {};
}

// The first problem of the settings as far as the data are known, as a
// fatal error.
Status firstProblem(const AnalysisSettings& set, const formats::SettingsData& known) {
  const std::vector<formats::SettingsProblem> problems = formats::checkAnalysisSettings(set, known);
  return problems.empty() ? Status{} : Status::failure(problems.front().message);
}

// One line of "acceptRate.txt" for analysis type aType.
std::string acceptRateLine(AnalysisType aType, const AnalysisResult& r, int nIter) {
  formats::AcceptRateRow row;
  row.aType = aType;
  row.likeMu = r.likeMu;
  const AccIndex counters[formats::kAcceptRateCount] = {
      kAccQtlNum, kAccAlNum, kAccConf, kAccQtlPos, kAccAlVal, kAccFamMean, kAccQtlVar, kAccResVar};
  for (int i = 0; i < formats::kAcceptRateCount; ++i) row.rate[i] = r.acc[counters[i]] / nIter;
  return formats::acceptRateLine(row);
}

// The ticks of a run's sweeps: the progress line's and the test hook's.
struct SweepTicks {
  ProgressMeter* meter = nullptr;  // the progress line, when shown
  RunTestHooks hooks;              // the test hook, when set
  long long sweepsBefore = 0;      // sweeps of the run before the current analysis
};

void sweepTick(void* context, int done, int total) {
  SweepTicks& t = *static_cast<SweepTicks*>(context);
  if (t.meter != nullptr) progressTick(t.meter, done, total);
  if (t.hooks.afterSweep != nullptr) t.hooks.afterSweep(t.hooks.context, t.sweepsBefore + done);
}

// Reads and checks the folder's checkpoint for a resumed run (its result
// files in outDir). Returns false
// with the reason when there is one that cannot be used; found tells
// whether there was one at all.
bool loadCheckpoint(const std::filesystem::path& dir, const std::filesystem::path& outDir,
                    std::uint64_t digest, const AnalysisSettings& set, const Pedigree& ped,
                    const std::vector<AnalysisType>& types, RunCheckpoint& cp, bool& found,
                    std::string& reason) {
  std::string bytes;
  found = std::filesystem::exists(dir / kCheckpointFile);
  if (!found) return true;
  if (!readFileText(dir / kCheckpointFile, bytes)) {
    reason = "it cannot be read";
    return false;
  }
  reason = decodeCheckpoint(bytes, cp);
  if (reason.empty() && cp.inputDigest != digest)
    reason = "the input files or run lengths changed since it was written";
  if (reason.empty()) reason = checkResumable(cp, set, ped, types, outDir);
  return reason.empty();
}

int run(std::istream& in, std::ostream& out, const std::filesystem::path& dir,
        const RunOptions& options) {
  numerics::setBatchConsole(out, options.batch);
  out << "\n\n                 WELCOME TO USING TAMSELL VERSION1.08\n\n"
         "          ===================================================\n\n\n";

  AnalysisSettings set;
  std::string text;
  if (!readFileText(dir / kSettingsFile, text))
    return fatal(in, out,
                 Status::failure(std::string("  The input file is not found: ") + kSettingsFile));
  const bool saving = options.checkpointEvery > 0 || options.checkpointSeconds > 0;
  const bool checkpointing = saving || options.resume;
  std::string settingsText;
  if (checkpointing) settingsText = text;
  TokenReader tok(kSettingsFile, std::move(text));
  if (Status s = readSettingsHead(tok, set, out); !s.ok()) return fatal(in, out, s);

  std::string pedigreeText;
  if (!readFileText(resolveIn(dir, set.pedigreeFile), pedigreeText))
    return fatal(in, out, Status::failure("  The pedigree file is not found: " + set.pedigreeFile));

  if (Status s = readSettingsBody(tok, set); !s.ok()) return fatal(in, out, s);
  // The reader has checked each entry; the run lengths (and, without a
  // console, the burn-in) are checked here, the allele numbers once the
  // founders are known.
  formats::SettingsData known;
  known.batch = options.batch;
  if (Status s = firstProblem(set, known); !s.ok()) return fatal(in, out, s);
  if (!options.batch) {
    if (Status s = checkBurnIn(in, out, set); !s.ok()) return fatal(in, out, s);
  }
  if (Status s = readSeed(tok, set); !s.ok()) return fatal(in, out, s);
  if (Status s = formats::readSettingsExtensions(tok, set); !s.ok()) return fatal(in, out, s);
  Pedigree ped;
  if (Status s = parsePedigree(std::move(pedigreeText), set.pedigreeFile, ped); !s.ok())
    return fatal(in, out, s);
  known.nPar = ped.nPar;
  if (Status s = firstProblem(set, known); !s.ok()) return fatal(in, out, s);
  // Sized before any data file is read or result file written, so that every
  // build refuses the same data sets with the same message.
  if (!numerics::fitsBudget(engineDataSize(set, ped))) return fatal(in, out, tooMuchData());
  // A putative QTL from which no step reaches its range is refused before any
  // analysis writes a result.
  if (std::string err = checkPutativeQtlStarts(set); !err.empty())
    return fatal(in, out, Status::failure(err));

  GenomeMap genome;
  setGenomeLayout(set, genome);
  std::vector<FamilyData> fams(ped.nFam);
  for (int f = 0; f < ped.nFam; ++f) {
    fams[f].parent1 = ped.parent1[f];
    fams[f].parent2 = ped.parent2[f];
    fams[f].nMarkPerChr = set.nMarkPerChr;
  }

  std::vector<AnalysisType> types;
  for (const formats::AnalysisTypeName& t : formats::kAnalysisTypeNames)
    if (set.aTypeOn[t.type] != 0) types.push_back(t.type);

  // A resumed run checks its checkpoint before it touches any result file.
  const std::uint64_t digest = checkpointing ? runInputDigest(settingsText, set, dir) : 0;
  // With checkpoints the result files grow in a folder of their own and
  // replace the folder's results only once the run has finished.
  const std::filesystem::path outDir = checkpointing ? dir / kPartialFolder : dir;
  RunCheckpoint cp;
  bool resuming = false;
  if (options.resume) {
    std::string reason;
    if (!loadCheckpoint(dir, outDir, digest, set, ped, types, cp, resuming, reason))
      return fatal(in, out,
                   Status::failure(std::string("  Error: ") + kCheckpointFile +
                                   " cannot be used to resume: " + reason));
    if (!resuming)
      out << "\nNo " << kCheckpointFile << " here: the run starts from the beginning.\n";
  }

  // Result files that receive one line per analysis.
  std::ofstream accept;
  if (resuming) {
    if (std::string err = cutResultFiles(outDir, cp.files); !err.empty())
      return fatal(in, out, Status::failure("  Error: " + err));
    accept.open(outDir / kAcceptRateFile, std::ios::out | std::ios::app | std::ios::binary);
    if (!accept) return fatal(in, out, cannotCreate(kAcceptRateFile));
  } else {
    // A checkpoint left by an earlier run no longer fits the files this run writes.
    std::error_code ignored;
    std::filesystem::remove(dir / kCheckpointFile, ignored);
    if (checkpointing) {
      if (std::string err = startPartialFolder(dir); !err.empty())
        return fatal(in, out, Status::failure("  Error: " + err));
    }
    accept.open(outDir / kAcceptRateFile, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!accept) return fatal(in, out, cannotCreate(kAcceptRateFile));
    accept << formats::acceptRateHeader() << std::flush;
    if (!accept) return fatal(in, out, cannotCreate(kAcceptRateFile));
    for (int c = 0; c < genome.nChr; ++c) {
      const std::string header = formats::binHeaderLine(genome.chrLen[c], genome.binRes);
      if (!createResultFile(outDir / intensityFileName(c + 1), header))
        return fatal(in, out, cannotCreate(intensityFileName(c + 1)));
      if (set.randomModel() && !createResultFile(outDir / varianceFileName(c + 1), header))
        return fatal(in, out, cannotCreate(varianceFileName(c + 1)));
    }
  }

  numerics::Rng rng;
  rng.seed = set.seed;
  rng.messages = &out;
  // A secondary seed starts the secondary stream from it: a negative state
  // word makes its first draw initialise from the word.
  if (set.ext.secondarySeed != 0)
    rng.ran1State = set.ext.secondarySeed < 0 ? set.ext.secondarySeed : -set.ext.secondarySeed;

  SweepTicks ticks;
  ticks.meter = options.progress;
  ticks.hooks = options.testHooks;
  ProgressHook hook{sweepTick, &ticks};
  const bool ticking = options.progress != nullptr || options.testHooks.afterSweep != nullptr;
  if (options.progress != nullptr)
    startProgress(*options.progress, set.nMeta, types,
                  static_cast<long long>(set.burnIn) + set.nIter);

  CheckpointSaver saver;
  saver.dir = dir;
  saver.outDir = outDir;
  saver.set = &set;
  saver.types = &types;
  saver.fams = &fams;
  saver.inputDigest = digest;
  saver.beforeRename = options.testHooks.beforeCheckpointRename;
  saver.hookContext = options.testHooks.context;
  CheckpointHook checkpoints;
  checkpoints.every = options.checkpointEvery;
  checkpoints.everySeconds = options.checkpointSeconds;
  checkpoints.stop = options.stopRequest;
  checkpoints.save = saveCheckpoint;
  checkpoints.context = &saver;

  // The covariate file, when the settings name one, is read once: its rows
  // follow the pedigree's families.
  const std::string& covName = set.ext.covariateFile;
  formats::CovariateFile covFile;
  if (!covName.empty()) {
    std::string text;
    if (!formats::readFileText(formats::resolveIn(dir, covName), text))
      return fatal(in, out, Status::failure("  The covariate file is not found: " + covName));
    if (Status s = formats::readCovariateFile(text, covName, ped.famSize, covFile); !s.ok())
      return fatal(in, out, s);
  }

  for (int m = resuming ? cp.meta : 0; m < set.nMeta; ++m) {
    out << "\n\n\nInput data from file for MCMC analysis............\n";
    if (Status s = readGenome(dir, set.genomeFile, genome); !s.ok()) return fatal(in, out, s);

    // The last meta-run's marker tables go before the files are read again,
    // and each family's codes once its table is built: a dense map is then
    // held about once, not three times.
    for (FamilyData& fam : fams) fam.geno = Table<char>();
    FamilySource src;
    if (!covName.empty()) markMissingCovariates(covFile, src.leftOut);
    if (Status s = readFamilies(set, genome, ped, dir, src, fams, out); !s.ok())
      return fatal(in, out, s);
    for (int f = 0; resuming && f < ped.nFam; ++f) {
      if (!restoreFamily(cp.fams[f], fams[f]))
        return fatal(in, out,
                     Status::failure(std::string("  Error: ") + kCheckpointFile +
                                     " cannot be used to resume: its chain does not fit the "
                                     "run's data"));
    }
    CovariateModel cov;
    if (!covName.empty()) {
      if (Status s = attachCovariates(covFile, covName, ped, src, fams, cov); !s.ok())
        return fatal(in, out, s);
      out << "\n  Covariates: " << cov.nCov << " effects; " << cov.nLeftOut
          << " progeny with a trait value left out for a missing covariate value";
      if (resuming) {
        if (cp.beta.size() != cov.beta.size())
          return fatal(in, out,
                       Status::failure(std::string("  Error: ") + kCheckpointFile +
                                       " cannot be used to resume: its covariate effects do not "
                                       "fit the covariate file"));
        cov.beta = cp.beta;
        applyCovariates(cov, fams);
      }
    }
    out << "\n\n\n";

    if (!resuming && set.saveMCerr == 'y' && !createResultFile(outDir / mcErrFileName(m), ""))
      return fatal(in, out, cannotCreate(mcErrFileName(m)));

    out << "\nMCMC analysis begins............";
    for (std::size_t i = resuming ? cp.typeIndex : 0; i < types.size(); ++i) {
      const AnalysisType t = types[i];
      out << "\naType= " << t << "  ";
      if (options.progress != nullptr) {
        options.progress->meta = m;
        options.progress->typeIndex = static_cast<int>(i);
        options.progress->aType = t;
      }
      ticks.sweepsBefore = (static_cast<long long>(m) * static_cast<long long>(types.size()) +
                            static_cast<long long>(i)) *
                           (static_cast<long long>(set.burnIn) + set.nIter);
      saver.meta = m;
      saver.typeIndex = static_cast<int>(i);
      ResumePoint from;
      const bool resumeThis = resuming;
      if (resuming) {
        rng = cp.rng;
        rng.messages = &out;
        from.sweep = cp.sweep;
        from.st = std::move(cp.st);
        from.post = std::move(cp.post);
        from.aids = cp.aids;
        resuming = false;
      }
      const AnalysisResult result =
          runAnalysis(set, t, m, genome, ped, fams, rng, out, outDir, ticking ? &hook : nullptr,
                      covName.empty() ? nullptr : &cov, saving ? &checkpoints : nullptr,
                      resumeThis ? &from : nullptr);
      if (!result.error.empty()) return fatal(in, out, Status::failure(result.error));
      if (result.stopped) {
        if (options.progress != nullptr) endProgress(*options.progress);
        out << "\nStopped on request: " << kCheckpointFile
            << " saved; run again with --resume to go on.\n"
            << std::flush;
        return kStoppedResumable;
      }
      out << "\n";
      accept << acceptRateLine(t, result, set.nIter) << std::flush;
      if (!accept) {
        out << "\n  WARNING: a line could not be written to " << kAcceptRateFile << "\n";
        accept.clear();
      }
    }
  }
  accept.close();
  if (options.progress != nullptr) endProgress(*options.progress);
  if (checkpointing) {
    if (std::string err = publishResults(dir); !err.empty())
      return fatal(in, out, Status::failure("  Error: " + err));
  }

  endPrompt(in, out);
  return 0;
}

}  // namespace

int runTamsell(std::istream& in, std::ostream& out, const std::filesystem::path& dir,
               const RunOptions& options) {
  // A data set within the budget that the machine still cannot hold.
  try {
    return run(in, out, dir, options);
  } catch (const std::bad_alloc&) {
    return fatal(in, out, tooMuchData());
  } catch (const std::length_error&) {
    return fatal(in, out, tooMuchData());
  }
}

}  // namespace engine
