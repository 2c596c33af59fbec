// Fixture texts for the simulator's tests: a parameter file and a pedigree
// file in the layouts the simulation dialog writes.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/paramlines.h"
#include "formats/simuparams.h"

namespace simulator::testing {

struct ParamSpec {
  std::string genome = "genome.txt", f1 = "f1.txt", markers = "markers.txt", traits = "pheno.txt",
              pedigree = "pedigree.txt";
  char sample = 'n';
  char values = 'n';
  std::string valueFile;  // written when values is y
  char conf = 'n';
  std::string confFile;  // written when conf is y
  char logs = 'n';
  std::string seed = "-7";
  std::string residual = "0.5";
  std::string nChr = "1";
  std::vector<std::string> len = {"100"}, marks = {"11"}, qtlCount = {"0"};
  std::vector<std::string> qtlPos, nAllele, qtlVar;
};

inline std::string field(const std::string& label, int width) {
  std::string s = label;
  if (static_cast<int>(s.size()) < width) s.append(width - s.size(), ' ');
  return s;
}

// The parameter file with every value as given, so that tests can write
// malformed values; labels and widths are the file's own.
inline std::string paramText(const ParamSpec& p) {
  using namespace formats;
  auto line = [](const char* label, const std::string& value) {
    return scalarLine(label, kSimuScalarLabelWidth, value);
  };
  auto list = [](const char* label, const std::vector<std::string>& values) {
    return listLine(label, kSimuListLabelWidth, values);
  };
  std::string s;
  s += line(kSimuGenomeLabel, p.genome);
  s += line(kSimuF1Label, p.f1);
  s += line(kSimuMarkerLabel, p.markers);
  s += line(kSimuTraitLabel, p.traits);
  s += line(kSimuPedigreeLabel, p.pedigree) + "\n";
  s += line(kSimuSampleLabel, std::string(1, p.sample));
  s += line(kSimuValuesSwitchLabel, std::string(1, p.values));
  if (p.values == 'y') s += line(kSimuValueFileLabel, p.valueFile);
  s += line(kSimuConfSwitchLabel, std::string(1, p.conf));
  if (p.conf == 'y') s += line(kSimuConfFileLabel, p.confFile);
  s += line(kSimuLogsLabel, std::string(1, p.logs)) + "\n";
  s += line(kSimuSeedLabel, p.seed);
  s += line(kSimuResidualLabel, p.residual) + "\n";
  s += line(kSimuChrCountLabel, p.nChr);
  s += list(kSimuChrLenLabel, p.len);
  s += list(kSimuMarkCountLabel, p.marks);
  s += list(kSimuQtlCountLabel, p.qtlCount);
  s += list(kSimuQtlPosLabel, p.qtlPos);
  s += list(kSimuAlleleCountLabel, p.nAllele);
  s += list(kSimuQtlVarLabel, p.qtlVar);
  return s;
}

// Families as {size, parent1, parent2}.
inline std::string pedigreeText(const std::string& cross, int nPar,
                                const std::vector<std::array<int, 3>>& families) {
  std::string s = field("Type_of_inbred_cross", 30) + cross + "\n\n";
  s += field("Number_Of_mapping_families", 30) + std::to_string(families.size()) + "\n";
  s += field("Number_Of_founder_pParents", 30) + std::to_string(nPar) + "\n\n";
  for (std::size_t f = 0; f < families.size(); ++f) {
    char line[80];
    const std::string name =
        "Family" + std::string(f < 9 ? "_" : "") + std::to_string(f + 1) + "_structures";
    std::snprintf(line, sizeof line, "%-16s%8d%6d%6d\n", name.c_str(), families[f][0],
                  families[f][1], families[f][2]);
    s += line;
  }
  return s;
}

}  // namespace simulator::testing
