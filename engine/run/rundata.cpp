/*
 * Reads and checks a run's inputs in the same order as the engine's own run, so a folder check
 * meets the same first error the run would. readRunData chains the steps (settings head, pedigree
 * text, settings body and its checks, seed and extensions, pedigree, size budget, genome,
 * covariate file, families) and stops at the first failing Status. readFamilies is the family step
 * of each meta-run. checkRunData discards all console output and turns a failed allocation into
 * the too-much-data message.
 */
#include "engine/run/rundata.h"

#include <cmath>
#include <new>
#include <sstream>
#include <stdexcept>

#include "engine/data/covariates.h"
#include "engine/data/datasize.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/driver/chaininit.h"
#include "formats/analysis_settings.h"
#include "formats/tokens.h"
#include "numerics/datasize.h"
#include "numerics/textfmt.h"

namespace engine {

Status readFamilies(const AnalysisSettings& set, const GenomeMap& genome, const Pedigree& ped,
                    const std::filesystem::path& dir, FamilySource& src,
                    std::vector<FamilyData>& fams, std::ostream& out) {
  const FamilyFileNames names{set.traitFile, set.progenyMarkerFile, set.f1MarkerFile};
  for (int f = 0; f < ped.nFam; ++f) {
    FamilyData& fam = fams[f];
    if (Status s = readFamily(set.crossType, genome, ped, f, names, dir, src, fam, out); !s.ok())
      return s;
    // The family's codes are released as soon as it is read, so raw codes of only one family are
    // held at a time.
    releaseFamilyCodes(src, f);
    // The read family's count is needed here, so the sampler checks come after readFamily.
    if (set.gibbs() && fam.nInd < 3)
      return Status::failure("  Error in file " + set.traitFile + ": Family_" +
                             std::to_string(f + 1) + " has " + std::to_string(fam.nInd) +
                             " observed trait values; Gibbs sampling needs at least three");
    if (set.metropolisHastings()) {
      if (Status s = checkFamilyMeanInRange(fam, f, set.maxFamMean, set.traitFile); !s.ok())
        return s;
    }
    if (std::fabs(fam.famMean) > set.maxFamMean) {
      // Keeps the sign while clamping the size: with maxFamMean 5 and famMean -8, 5 * -8 / 8 gives
      // -5.
      fam.famMean = set.maxFamMean * fam.famMean / std::fabs(fam.famMean);
      out << "\n  CAUTION: Family mean exceeded the maximum: " << numerics::fmtG(fam.famMean);
    }
    if (fam.famVar > set.maxFamVar) {
      fam.famVar = set.maxFamVar;
      out << "\n  CAUTION: Family variance exceeded the maximum: " << numerics::fmtG(fam.famVar);
    }
    // Every family starts with maxQTL rows of nInd zero QTL genotypes.
    fam.qtlGeno.assign(maxQTL, fam.nInd, 0);
  }
  return {};
}

namespace {

// The run's reading steps in the run's order, stopping at the first failure.
Status readRunData(const std::filesystem::path& dir, std::ostream& out) {
  using formats::kSettingsFile;
  AnalysisSettings set;
  std::string text;
  if (!formats::readFileText(dir / kSettingsFile, text))
    return Status::failure(std::string("  The input file is not found: ") + kSettingsFile);
  formats::TokenReader tok(kSettingsFile, std::move(text));
  if (Status s = formats::readSettingsHead(tok, set, out); !s.ok()) return s;
  std::string pedigreeText;
  // The pedigree file is only opened between head and body, as in the run, so a missing pedigree
  // is reported before any body error.
  if (!formats::readFileText(formats::resolveIn(dir, set.pedigreeFile), pedigreeText))
    return Status::failure("  The pedigree file is not found: " + set.pedigreeFile);
  if (Status s = formats::readSettingsBody(tok, set); !s.ok()) return s;
  if (Status s = formats::checkRunLengths(set, std::string("file ") + kSettingsFile); !s.ok())
    return s;
  // No console answers here, so the burn-in conditions the console would ask to re-enter are
  // checked as a batch run checks them.
  if (Status s = formats::checkBurnInForBatch(set, kSettingsFile); !s.ok()) return s;
  if (Status s = formats::readSeed(tok, set); !s.ok()) return s;
  if (Status s = formats::readSettingsExtensions(tok, set); !s.ok()) return s;

  Pedigree ped;
  if (Status s = parsePedigree(std::move(pedigreeText), set.pedigreeFile, ped); !s.ok()) return s;
  if (Status s = formats::checkAlleleNumbers(set, ped.nPar); !s.ok()) return s;
  // Sized before the genome or any family file is read, so an oversized data set fails without
  // reading them.
  if (!numerics::fitsBudget(engineDataSize(set, ped))) return tooMuchData();
  if (std::string err = checkPutativeQtlStarts(set); !err.empty()) return Status::failure(err);

  GenomeMap genome;
  setGenomeLayout(set, genome);
  if (Status s = readGenome(dir, set.genomeFile, genome); !s.ok()) return s;
  std::vector<FamilyData> fams(ped.nFam);
  for (int f = 0; f < ped.nFam; ++f) {
    fams[f].parent1 = ped.parent1[f];
    fams[f].parent2 = ped.parent2[f];
    fams[f].nMarkPerChr = set.nMarkPerChr;
  }
  const std::string& covName = set.ext.covariateFile;
  formats::CovariateFile covFile;
  FamilySource src;
  if (!covName.empty()) {
    if (!formats::readFileText(formats::resolveIn(dir, covName), text))
      return Status::failure("  The covariate file is not found: " + covName);
    if (Status s = formats::readCovariateFile(text, covName, ped.famSize, covFile); !s.ok())
      return s;
    // Progeny with missing covariate values are marked in src before the families are read, so
    // readFamilies sees which are left out.
    markMissingCovariates(covFile, src.leftOut);
  }
  if (Status s = readFamilies(set, genome, ped, dir, src, fams, out); !s.ok()) return s;
  if (!covName.empty()) {
    CovariateModel cov;
    // The model is local and dropped; only whether the covariates fit the families matters here.
    if (Status s = attachCovariates(covFile, covName, ped, src, fams, cov); !s.ok()) return s;
  }
  return {};
}

}  // namespace

std::string checkRunData(const std::filesystem::path& dir) {
  std::ostringstream console;  // cautions and re-entry questions are not shown
  try {
    const Status s = readRunData(dir, console);
    if (s.ok()) return {};
    // Leading blanks and line ends are cut; a message made only of them is returned as it is.
    const std::size_t first = s.message.find_first_not_of(" \n");
    return first == std::string::npos ? s.message : s.message.substr(first);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // A data set within the budget that the machine still cannot hold.
  const std::string message = tooMuchData().message;
  return message.substr(message.find_first_not_of(' '));
}

}  // namespace engine
