// Adapter over the engine's readers of the settings, pedigree and genome.
#include "report/inputs.h"

#include <sstream>

#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "engine/data/tokens.h"
#include "engine/run/settings_reader.h"

namespace report {

std::string readRunInputs(const std::filesystem::path& dir, RunInputs& run) {
  run = RunInputs{};
  run.dir = dir;
  std::string text;
  const std::filesystem::path settingsPath = dir / engine::kSettingsFile;
  if (!engine::readFileText(settingsPath, text))
    return "Not a run folder: " + settingsPath.string() + " cannot be read.";
  engine::AnalysisSettings set;
  engine::TokenReader tok(std::move(text), settingsPath.string());
  std::ostringstream quiet;  // the reader's notice about the allele number is not needed here
  if (engine::Status s = engine::readSettingsHead(tok, set, quiet); !s.ok()) return s.message;
  if (engine::Status s = engine::readSettingsBody(tok, set); !s.ok()) return s.message;

  run.chrLen = set.chrLen;
  run.binRes = set.binRes;
  run.nMeta = set.nMeta;
  for (int t = 0; t < 3; ++t)
    run.aTypeOn[static_cast<std::size_t>(t)] = set.aTypeOn[static_cast<std::size_t>(t)] != 0;
  run.randomModel = set.randomModel();
  run.variableQtlNum = set.variableQtlNum();
  run.poissonPrior = set.qtlNumPrior == 'p';
  run.qtlNumMean = set.qtlNumMean;
  run.nQtlStart = set.nQTL;
  run.saveMix = set.saveMix == 'y';

  std::string pedText;
  engine::Pedigree ped;
  const std::filesystem::path pedPath = engine::resolveIn(dir, set.pedigreeFile);
  if (!engine::readFileText(pedPath, pedText)) {
    run.notes.push_back("The pedigree file " + pedPath.string() +
                        " cannot be read; the founders are counted from the chain files.");
  } else if (engine::Status s = engine::parsePedigree(std::move(pedText), set.pedigreeFile, ped);
             !s.ok()) {
    run.notes.push_back(s.message + " (the founders are counted from the chain files)");
  } else {
    run.nPar = ped.nPar;
  }

  engine::GenomeMap genome;
  engine::setGenomeLayout(set, genome);
  if (engine::Status s = engine::readGenome(dir, set.genomeFile, genome); !s.ok()) {
    run.notes.push_back(s.message + " (the plots show no marker ticks)");
  } else {
    run.markers.assign(run.chrLen.size(), {});
    for (int k = 0; k < genome.nMarkTot; ++k)
      run.markers[static_cast<std::size_t>(genome.markChr[static_cast<std::size_t>(k)])].push_back(
          genome.markPos[static_cast<std::size_t>(k)]);
  }
  return {};
}

}  // namespace report
