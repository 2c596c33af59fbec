// Adapter over the formats library's readers of the analysis settings, the
// pedigree and the genome file.
#include "report/inputs.h"

#include <sstream>

#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/pedigree.h"
#include "formats/tokens.h"

namespace report {

// Only a settings file that cannot be read or parsed stops the report, and its message is
// returned. Problems with the pedigree, trait or genome file become notes and leave their fields
// at the defaults.
std::string readRunInputs(const std::filesystem::path& dir, RunInputs& run) {
  // Resetting first means no field from an earlier call survives an early return.
  run = RunInputs{};
  run.dir = dir;
  std::string text;
  const std::filesystem::path settingsPath = dir / formats::kSettingsFile;
  if (!formats::readFileText(settingsPath, text))
    return "Not a run folder: " + settingsPath.string() + " cannot be read.";
  formats::AnalysisSettings set;
  formats::TokenReader tok(settingsPath.string(), std::move(text));
  std::ostringstream notice;  // the reader's notice when it fixes the allele number
  // The head must succeed before the body is read, because both read from the same token stream in
  // order.
  if (formats::Status s = formats::readSettingsHead(tok, set, notice); !s.ok()) return s.message;
  if (formats::Status s = formats::readSettingsBody(tok, set); !s.ok()) return s.message;

  // The seed and the entries after it matter only to the settings block: a
  // file that ends early there still gives a report.
  const bool seedsRead =
      formats::readSeed(tok, set).ok() && formats::readSettingsExtensions(tok, set).ok();
  // seedsRead tells the settings block whether the seed and extension entries in set are
  // meaningful.
  run.settings = runSettingsOf(set, seedsRead, dir.string());
  // The engine saves iteration it when burnIn <= it < burnIn + nIter and it is a
  // multiple of thin.
  if (set.thin >= 1 && set.burnIn >= 0 && set.nIter >= 0) {
    const long long thin = set.thin, from = set.burnIn, to = from + set.nIter;
    // Counts the multiples of thin in [burnIn, burnIn + nIter) as ceil(to/thin) - ceil(from/thin).
    // With burnIn 1000, nIter 5000 and thin 10 that is 600 - 100 = 500. The guard rules out
    // division by zero, and savedSamples stays 0 when it fails.
    run.savedSamples = (to + thin - 1) / thin - (from + thin - 1) / thin;
  }

  // The word "CAUTION" in the head reader's notice marks the case where the allele number was held
  // fixed because the number of QTL varies. That case gets its own wording.
  const bool alleleNumberFixedByQtlNumber = notice.str().find("CAUTION") != std::string::npos;
  if (alleleNumberFixedByQtlNumber)
    run.restrictions.push_back(
        "The settings ask for a variable number of QTL and a variable number of alleles; the "
        "engine samples only one of them and fixed the number of alleles of every QTL at its "
        "starting value. The number of alleles shown is that setting, not evidence.");
  else if (!set.variableAlNum())
    run.restrictions.push_back(
        "The number of alleles of every QTL was fixed at its starting value by the settings; the "
        "number of alleles shown is that setting, not evidence.");
  if (!set.variableQtlNum())
    run.restrictions.push_back("The number of QTL was fixed at " + std::to_string(set.nQTL) +
                               " by the settings; its posterior and Bayes factors say nothing "
                               "about how many QTL there are.");
  run.design.genotypeSpread = genotypeSpread(set.crossType);
  run.set = set;

  std::string pedText;
  // File names from the settings are resolved against the run folder.
  const std::filesystem::path pedPath = formats::resolveIn(dir, set.pedigreeFile);
  if (!formats::readFileText(pedPath, pedText)) {
    run.notes.push_back("The pedigree file " + pedPath.string() +
                        " cannot be read; the founders are counted from the chain files.");
  } else {
    formats::TokenReader pedTok(set.pedigreeFile, std::move(pedText));
    formats::PedigreeFile ped;
    if (formats::Status s = formats::readPedigree(pedTok, ped); !s.ok())
      run.notes.push_back(s.message + " (the founders are counted from the chain files)");
    else {
      // nPar and the families are filled only from a pedigree that parses. Each family takes its
      // two parents and a third member of 0.
      run.nPar = ped.nPar;
      for (int f = 0; f < ped.nFam; ++f)
        run.design.families.push_back({ped.parent1[static_cast<std::size_t>(f)],
                                       ped.parent2[static_cast<std::size_t>(f)], 0});
      std::string traitText;
      std::vector<double> traits;
      const std::filesystem::path traitPath = formats::resolveIn(dir, set.traitFile);
      // The trait file is read only inside the pedigree branch, since it needs the family sizes.
      // Without the pedigree the trait variance stays at its default.
      if (!formats::readFileText(traitPath, traitText) ||
          !formats::readTraits(std::move(traitText), set.traitFile, ped.famSize, traits).ok())
        run.notes.push_back("The trait file " + traitPath.string() +
                            " cannot be read; the variance explained is not known.");
      else
        run.design.phenotypicVariance =
            pooledTraitVariance(traits, ped.famSize, formats::kMissingTrait, run.design.families);
    }
  }

  std::string genomeText;
  const std::filesystem::path genomePath = formats::resolveIn(dir, set.genomeFile);
  formats::GenomeMarkers markers;
  if (!formats::readFileText(genomePath, genomeText)) {
    run.notes.push_back("The genome file " + genomePath.string() +
                        " cannot be read (the plots show no marker ticks).");
  } else if (formats::Status s = formats::readGenomeMarkers(std::move(genomeText), set.genomeFile,
                                                            set.nMarkPerChr, markers);
             !s.ok()) {
    run.notes.push_back(s.message + " (the plots show no marker ticks)");
  } else {
    // Makes one position list per chromosome in chrLen. Markers whose chromosome index falls
    // outside those lists are dropped.
    run.markers.assign(set.chrLen.size(), {});
    for (std::size_t k = 0; k < markers.markChr.size(); ++k) {
      const std::size_t c = static_cast<std::size_t>(markers.markChr[k]);
      if (c < run.markers.size()) run.markers[c].push_back(markers.markPos[k]);
    }
  }
  // An empty string means success.
  return {};
}

}  // namespace report
