// Fixture texts for the simulator's tests: a parameter file and a pedigree
// file in the layouts the simulation dialog writes.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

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

inline std::string listLine(const std::string& label, const std::vector<std::string>& values) {
  std::string s = field(label, 27);
  for (const std::string& v : values) {
    s += std::string(v.size() < 6 ? 6 - v.size() : 1, ' ') + v;
  }
  return s + "\n";
}

inline std::string paramText(const ParamSpec& p) {
  std::string s;
  s += field("Genome_infomation_file", 32) + p.genome + "\n";
  s += field("F1_marker_genotype_file", 32) + p.f1 + "\n";
  s += field("Progeny_marker_file", 32) + p.markers + "\n";
  s += field("Progeny_trait__file", 32) + p.traits + "\n";
  s += field("Pedigree_structure_file", 32) + p.pedigree + "\n\n";
  s += field("Sample_alleles_for_parents?", 32) + p.sample + "\n";
  s += field("Input_Allele_value_from_file?", 32) + p.values + "\n";
  if (p.values == 'y') s += field("__IF'y'=>Allele_value_file:", 32) + p.valueFile + "\n";
  s += field("Input_Allele_conf_from_file?", 32) + p.conf + "\n";
  if (p.conf == 'y') s += field("__IF'y'=>Allele_Config_file:", 32) + p.confFile + "\n";
  s += field("Save_simulaiton_log_files?", 32) + p.logs + "\n\n";
  s += field("Random_number_generator_seed", 32) + p.seed + "\n";
  s += field("Residual_phenotypic_variance", 32) + p.residual + "\n\n";
  s += field("Number_Of__Chromosomes", 32) + p.nChr + "\n";
  s += listLine("Length_of__Chromosomes", p.len);
  s += listLine("Number_of_mrks_per_chr", p.marks);
  s += listLine("Number_of_QTLs_per_chr", p.qtlCount);
  s += listLine("Chromo_position_of_QTL", p.qtlPos);
  s += listLine("Number_of_alleles_at_QTL", p.nAllele);
  s += listLine("Additive_variance_of_QTL", p.qtlVar);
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
