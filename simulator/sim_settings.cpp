#include "simulator/sim_settings.h"

#include <string>
#include <utility>

#include "formats/codes.h"
#include "formats/pedigree.h"

namespace simulator {

bool readPedigree(TokenReader& r, SimulationSettings& s) {
  formats::PedigreeFile ped;
  if (!formats::readPedigree(r, ped)) return false;
  s.crossToken = std::move(ped.crossToken);
  s.nFam = ped.nFam;
  s.nPar = ped.nPar;
  s.famSize = std::move(ped.famSize);
  s.parent1 = std::move(ped.parent1);
  s.parent2 = std::move(ped.parent2);
  return true;
}

int crossCodeFromToken(std::string_view token) {
  // The simulator breeds the four crosses of codes 1 to 4, not inbred lines.
  const std::optional<formats::CrossType> type = formats::crossTypeOfToken(token);
  if (!type || *type == formats::CrossType::RIL) return 0;
  return static_cast<int>(*type);
}

const char* crossNameOfCode(int code) {
  if (code < 1 || code > 4) return "";
  return formats::crossTypeName(static_cast<formats::CrossType>(code));
}

std::string checkOutputNames(const SimulationSettings& s) {
  std::vector<std::pair<std::string, std::string>> outputs = {
      {s.genomeFile, "the genome file"},
      {s.f1File, "the F1 marker file"},
      {s.markerFile, "the progeny marker file"},
      {s.traitFile, "the trait file"},
  };
  if (s.saveLogs) {
    outputs.push_back({kValueLogName, "the log of allele values"});
    outputs.push_back({kConfLogName, "the log of the allele configuration"});
    outputs.push_back({kResidualLogName, "the log of residuals"});
  }
  std::vector<std::pair<std::string, std::string>> inputs = {
      {kParamFileName, "the parameter file"},
      {s.pedigreeFile, "the pedigree file"},
  };
  // The allele files are read completely before anything is written; a log
  // may replace the file it was read from (a value log reused as input is
  // rewritten with the same values), but a data file may not.
  std::vector<std::pair<std::string, std::string>> alleleInputs;
  if (s.valuesFromFile) alleleInputs.push_back({s.valueFile, "the allele value file"});
  if (s.confFromFile) alleleInputs.push_back({s.confFile, "the allele configuration file"});

  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const auto& [name, what] = outputs[i];
    for (std::size_t k = 0; k < i; ++k) {
      if (outputs[k].first == name) {
        return outputs[k].second + " and " + what + " have the same name: " + name;
      }
    }
    for (const auto& [inName, inWhat] : inputs) {
      if (inName == name) return what + " would overwrite " + inWhat + ": " + name;
    }
    if (i < 4) {
      for (const auto& [inName, inWhat] : alleleInputs) {
        if (inName == name) return what + " would overwrite " + inWhat + ": " + name;
      }
    }
  }
  return {};
}

}  // namespace simulator
