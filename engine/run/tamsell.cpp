#include "engine/run/tamsell.h"

#include <cmath>
#include <fstream>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "engine/data/datasize.h"
#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/driver/chaininit.h"
#include "engine/driver/driver.h"
#include "engine/run/console.h"
#include "engine/run/progress.h"
#include "formats/acceptrate.h"
#include "formats/analysis_settings.h"
#include "formats/binfile.h"
#include "formats/resultnames.h"
#include "formats/tokens.h"
#include "numerics/console_mode.h"
#include "numerics/datasize.h"
#include "numerics/random.h"
#include "numerics/textfmt.h"

namespace engine {

using formats::checkAlleleNumbers;
using formats::checkBurnInForBatch;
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
  TokenReader tok(kSettingsFile, std::move(text));
  if (Status s = readSettingsHead(tok, set, out); !s.ok()) return fatal(in, out, s);

  std::string pedigreeText;
  if (!readFileText(resolveIn(dir, set.pedigreeFile), pedigreeText))
    return fatal(in, out, Status::failure("  The pedigree file is not found: " + set.pedigreeFile));

  if (Status s = readSettingsBody(tok, set); !s.ok()) return fatal(in, out, s);
  if (Status s = checkRunLengths(set, std::string("file ") + kSettingsFile); !s.ok())
    return fatal(in, out, s);
  if (options.batch) {
    if (Status s = checkBurnInForBatch(set, kSettingsFile); !s.ok()) return fatal(in, out, s);
  } else if (Status s = checkBurnIn(in, out, set); !s.ok()) {
    return fatal(in, out, s);
  }
  if (Status s = readSeed(tok, set); !s.ok()) return fatal(in, out, s);
  if (Status s = formats::readSettingsExtensions(tok, set); !s.ok()) return fatal(in, out, s);

  Pedigree ped;
  if (Status s = parsePedigree(std::move(pedigreeText), set.pedigreeFile, ped); !s.ok())
    return fatal(in, out, s);
  if (Status s = checkAlleleNumbers(set, ped.nPar); !s.ok()) return fatal(in, out, s);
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

  // Result files that receive one line per analysis.
  std::ofstream accept(dir / kAcceptRateFile, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!accept) return fatal(in, out, cannotCreate(kAcceptRateFile));
  accept << formats::acceptRateHeader() << std::flush;
  if (!accept) return fatal(in, out, cannotCreate(kAcceptRateFile));
  for (int c = 0; c < genome.nChr; ++c) {
    const std::string header = formats::binHeaderLine(genome.chrLen[c], genome.binRes);
    if (!createResultFile(dir / intensityFileName(c + 1), header))
      return fatal(in, out, cannotCreate(intensityFileName(c + 1)));
    if (set.randomModel() && !createResultFile(dir / varianceFileName(c + 1), header))
      return fatal(in, out, cannotCreate(varianceFileName(c + 1)));
  }

  std::vector<AnalysisType> types;
  for (AnalysisType t : {kNoQtl, kMultiAllelic, kFounderAlleles})
    if (set.aTypeOn[t] != 0) types.push_back(t);

  numerics::Rng rng;
  rng.seed = set.seed;
  rng.messages = &out;
  // A secondary seed starts the secondary stream from it: a negative state
  // word makes its first draw initialise from the word.
  if (set.ext.secondarySeed != 0)
    rng.ran1State = set.ext.secondarySeed < 0 ? set.ext.secondarySeed : -set.ext.secondarySeed;

  ProgressHook hook;
  if (options.progress != nullptr) {
    startProgress(*options.progress, set.nMeta, std::vector<int>(types.begin(), types.end()),
                  static_cast<long long>(set.burnIn) + set.nIter);
    hook.tick = progressTick;
    hook.context = options.progress;
  }

  const FamilyFileNames names{set.traitFile, set.progenyMarkerFile, set.f1MarkerFile};
  for (int m = 0; m < set.nMeta; ++m) {
    out << "\n\n\nInput data from file for MCMC analysis............\n";
    if (Status s = readGenome(dir, set.genomeFile, genome); !s.ok()) return fatal(in, out, s);

    // The last meta-run's marker tables go before the files are read again,
    // and each family's codes once its table is built: a dense map is then
    // held about once, not three times.
    for (FamilyData& fam : fams) fam.geno = Table<char>();
    FamilySource src;
    for (int f = 0; f < ped.nFam; ++f) {
      FamilyData& fam = fams[f];
      if (Status s = readFamily(set.crossType, genome, ped, f, names, dir, src, fam, out); !s.ok())
        return fatal(in, out, s);
      releaseFamilyCodes(src, f);
      if (set.gibbs() && fam.nInd < 3)
        return fatal(
            in, out,
            Status::failure("  Error in file " + set.traitFile + ": Family_" +
                            std::to_string(f + 1) + " has " + std::to_string(fam.nInd) +
                            " observed trait values; Gibbs sampling needs at least three"));
      if (set.metropolisHastings()) {
        if (Status s = checkFamilyMeanInRange(fam, f, set.maxFamMean, set.traitFile); !s.ok())
          return fatal(in, out, s);
      }
      if (std::fabs(fam.famMean) > set.maxFamMean) {
        fam.famMean = set.maxFamMean * fam.famMean / std::fabs(fam.famMean);
        out << "\n  CAUTION: Family mean exceeded the maximum: " << numerics::fmtG(fam.famMean);
      }
      if (fam.famVar > set.maxFamVar) {
        fam.famVar = set.maxFamVar;
        out << "\n  CAUTION: Family variance exceeded the maximum: " << numerics::fmtG(fam.famVar);
      }
      fam.qtlGeno.assign(maxQTL, fam.nInd, 0);
    }
    out << "\n\n\n";

    if (set.saveMCerr == 'y' && !createResultFile(dir / mcErrFileName(m), ""))
      return fatal(in, out, cannotCreate(mcErrFileName(m)));

    out << "\nMCMC analysis begins............";
    for (std::size_t i = 0; i < types.size(); ++i) {
      const AnalysisType t = types[i];
      out << "\naType= " << t << "  ";
      if (options.progress != nullptr) {
        options.progress->meta = m;
        options.progress->typeIndex = static_cast<int>(i);
        options.progress->aType = t;
      }
      const AnalysisResult result = runAnalysis(set, t, m, genome, ped, fams, rng, out, dir,
                                                options.progress != nullptr ? &hook : nullptr);
      if (!result.error.empty()) return fatal(in, out, Status::failure(result.error));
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
