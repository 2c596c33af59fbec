// Adapter over the formats library's readers of the analysis settings, the
// pedigree and the genome file.
#include "report/inputs.h"

#include <sstream>

#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/pedigree.h"
#include "formats/tokens.h"

namespace report {

std::string readRunInputs(const std::filesystem::path& dir, RunInputs& run) {
  run = RunInputs{};
  run.dir = dir;
  std::string text;
  const std::filesystem::path settingsPath = dir / formats::kSettingsFile;
  if (!formats::readFileText(settingsPath, text))
    return "Not a run folder: " + settingsPath.string() + " cannot be read.";
  formats::AnalysisSettings set;
  formats::TokenReader tok(settingsPath.string(), std::move(text));
  std::ostringstream quiet;  // the reader's notice about the allele number is not needed here
  if (formats::Status s = formats::readSettingsHead(tok, set, quiet); !s.ok()) return s.message;
  if (formats::Status s = formats::readSettingsBody(tok, set); !s.ok()) return s.message;

  run.chrLen = set.chrLen;
  run.binRes = set.binRes;
  run.nMeta = set.nMeta;
  for (std::size_t t = 0; t < 3; ++t) run.aTypeOn[t] = set.aTypeOn[t] != 0;
  run.randomModel = set.randomModel();
  run.variableQtlNum = set.variableQtlNum();
  run.poissonPrior = set.qtlNumPrior == 'p';
  run.qtlNumMean = set.qtlNumMean;
  run.nQtlStart = set.nQTL;
  run.saveMix = set.saveMix == 'y';
  // The engine saves iteration it when burnIn <= it < burnIn + nIter and it is a
  // multiple of thin.
  if (set.thin >= 1 && set.burnIn >= 0 && set.nIter >= 0) {
    const long long thin = set.thin, from = set.burnIn, to = from + set.nIter;
    run.savedSamples = (to + thin - 1) / thin - (from + thin - 1) / thin;
  }

  std::string pedText;
  const std::filesystem::path pedPath = formats::resolveIn(dir, set.pedigreeFile);
  if (!formats::readFileText(pedPath, pedText)) {
    run.notes.push_back("The pedigree file " + pedPath.string() +
                        " cannot be read; the founders are counted from the chain files.");
  } else {
    formats::TokenReader pedTok(set.pedigreeFile, std::move(pedText));
    formats::PedigreeFile ped;
    if (formats::Status s = formats::readPedigree(pedTok, ped); !s.ok())
      run.notes.push_back(s.message + " (the founders are counted from the chain files)");
    else
      run.nPar = ped.nPar;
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
    run.markers.assign(run.chrLen.size(), {});
    for (std::size_t k = 0; k < markers.markChr.size(); ++k) {
      const std::size_t c = static_cast<std::size_t>(markers.markChr[k]);
      if (c < run.markers.size()) run.markers[c].push_back(markers.markPos[k]);
    }
  }
  return {};
}

}  // namespace report
