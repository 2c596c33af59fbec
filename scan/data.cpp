#include "scan/data.h"

#include <sstream>

#include "engine/data/covariates.h"
#include "engine/data/family.h"
#include "engine/data/genome.h"
#include "engine/data/pedigree.h"
#include "formats/analysis_settings.h"
#include "formats/datafiles.h"
#include "formats/tokens.h"

namespace scan {

namespace {

// Engine messages start with two blanks for the console; a one-line error
// of ormandel does not.
std::string trimmed(const std::string& message) {
  const std::size_t first = message.find_first_not_of(' ');
  return first == std::string::npos ? message : message.substr(first);
}

}  // namespace

std::string readScanData(const std::filesystem::path& dir, ScanData& data) {
  data = ScanData{};
  std::string text;
  const std::filesystem::path settingsPath = dir / formats::kSettingsFile;
  if (!formats::readFileText(settingsPath, text))
    return "Not an analysis folder: " + settingsPath.string() + " cannot be read.";
  formats::AnalysisSettings set;
  formats::TokenReader tok(formats::kSettingsFile, std::move(text));
  std::ostringstream quiet;  // the reader's notice about the allele number is not needed here
  if (formats::Status s = formats::readSettingsHead(tok, set, quiet); !s.ok())
    return trimmed(s.message);
  if (formats::Status s = formats::readSettingsBody(tok, set); !s.ok()) return trimmed(s.message);
  if (formats::Status s = formats::readSeed(tok, set); !s.ok()) return trimmed(s.message);
  if (formats::Status s = formats::readSettingsExtensions(tok, set); !s.ok())
    return trimmed(s.message);
  data.covariateFile = set.ext.covariateFile;
  data.crossType = set.crossType;
  data.seed = set.seed;

  std::string pedText;
  if (!formats::readFileText(formats::resolveIn(dir, set.pedigreeFile), pedText))
    return "The pedigree file is not found: " + set.pedigreeFile;
  engine::Pedigree ped;
  if (engine::Status s = engine::parsePedigree(std::move(pedText), set.pedigreeFile, ped); !s.ok())
    return trimmed(s.message);
  data.nPar = ped.nPar;

  engine::setGenomeLayout(set, data.genome);
  if (engine::Status s = engine::readGenome(dir, set.genomeFile, data.genome); !s.ok())
    return trimmed(s.message);

  // The covariates, as the engine reads them: a progeny with a missing value
  // is left out like one with a missing trait.
  formats::CovariateFile covFile;
  const std::string& covName = set.ext.covariateFile;
  engine::FamilySource src;
  if (!covName.empty()) {
    std::string covText;
    if (!formats::readFileText(formats::resolveIn(dir, covName), covText))
      return "The covariate file is not found: " + covName;
    if (formats::Status s = formats::readCovariateFile(covText, covName, ped.famSize, covFile);
        !s.ok())
      return trimmed(s.message);
    engine::markMissingCovariates(covFile, src.leftOut);
  }

  const engine::FamilyFileNames names{set.traitFile, set.progenyMarkerFile, set.f1MarkerFile};
  std::ostringstream console;  // the engine's per-family console lines are not shown
  std::vector<engine::FamilyData> fams(ped.nFam);
  for (int f = 0; f < ped.nFam; ++f) {
    fams[f].nMarkPerChr = set.nMarkPerChr;
    if (engine::Status s = engine::readFamily(set.crossType, data.genome, ped, f, names, dir, src,
                                              fams[f], console);
        !s.ok())
      return trimmed(s.message);
  }
  if (!covName.empty()) {
    engine::CovariateModel model;
    if (engine::Status s = engine::attachCovariates(covFile, covName, ped, src, fams, model);
        !s.ok())
      return trimmed(s.message);
    data.covLabels = model.labels;
    data.nLeftOut = model.nLeftOut;
  }

  data.fams.resize(ped.nFam);
  for (int f = 0; f < ped.nFam; ++f) {
    engine::FamilyData& fam = fams[f];
    ScanFamily& out = data.fams[f];
    out.parent1 = ped.parent1[f];
    out.parent2 = ped.parent2[f];
    out.y = std::move(fam.y);
    out.geno = std::move(fam.geno);
    if (!data.covLabels.empty())
      for (int i = 0; i < fam.nInd; ++i)
        for (std::size_t t = 0; t < data.covLabels.size(); ++t)
          out.cov.push_back(fam.covX[i][static_cast<int>(t)]);
    // The family's markers are the genome markers at which its F1 is
    // heterozygous, in genome order, as the family reader keeps them.
    out.rowOfMarker.assign(data.genome.nMarkTot, -1);
    int row = 0;
    for (int k = 0; k < data.genome.nMarkTot; ++k)
      if (src.f1Code[static_cast<std::size_t>(k) * ped.nFam + f] % 11 != 0)
        out.rowOfMarker[k] = row++;
  }
  return {};
}

int totalProgeny(const ScanData& data) {
  int n = 0;
  for (const ScanFamily& f : data.fams) n += static_cast<int>(f.y.size());
  return n;
}

}  // namespace scan
