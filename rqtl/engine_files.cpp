#include "rqtl/engine_files.h"

#include <charconv>

#include "numerics/textfmt.h"

namespace rqtl {

namespace {

using numerics::fmtG;
using numerics::padLeft;
using numerics::padRight;
using numerics::rjust;

// "label<blanks>value" with the value in column 42.
std::string scalar(const char* label, const std::string& value) {
  return padRight(label, 41) + value + "\n";
}

// The label in 36 columns, then each element right-justified in 6 with at
// least one blank before it.
std::string list(const char* label, const std::vector<std::string>& values) {
  std::string s = padRight(label, 36);
  for (const std::string& v : values) s += padLeft(v, 6).front() == ' ' ? padLeft(v, 6) : " " + v;
  return s + "\n";
}

std::string blankLine() {
  return std::string(1, '\n');
}

std::string letter(char c) {
  return std::string(1, c);
}

}  // namespace

std::string exactReal(double x) {
  if (x == 0.0) return "0";
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, ptr);
}

std::string pedigreeText(const DataSet& data) {
  std::string s;
  s += padRight("Type_of_inbred_cross", 30) + crossToken(data.crossType) + "\n\n";
  s += padRight("Number_Of_mapping_families", 30) + std::to_string(data.famSize.size()) + "\n";
  s += padRight("Number_Of_founder_pParents", 30) + std::to_string(data.nPar) + "\n\n";
  for (std::size_t f = 0; f < data.famSize.size(); ++f) {
    const std::string label =
        std::string("Family") + (f + 1 <= 9 ? "_" : "") + std::to_string(f + 1) + "_structures";
    s += padRight(label, 16) + rjust(data.famSize[f], 8) + rjust(data.parent1[f], 6) +
         rjust(data.parent2[f], 6) + "\n";
  }
  return s;
}

std::string genomeText(const DataSet& data) {
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += rjust(k + 1, 4) + rjust(data.markChr[k] + 1, 4) + "  " + data.markName[k] + "  " +
         exactReal(data.markPos[k]) + "\n";
  }
  return s + "\n -999\n";
}

std::string f1Text(const DataSet& data) {
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += data.markName[k];
    for (std::size_t f = 0; f < data.famSize.size(); ++f) s += "  12";
    s += "\n";
  }
  return s;
}

std::string progenyMarkerText(const DataSet& data) {
  static const char* const kCode[] = {"-1", "11", "12", "22"};
  const long long n = data.nProgTot();
  std::string s;
  for (int k = 0; k < data.nMarkTot(); ++k) {
    s += data.markName[k] + "\n";
    const signed char* g = data.geno.data() + static_cast<std::size_t>(k) * n;
    long long start = 0;
    for (int size : data.famSize) {
      for (int i = 0; i < size; ++i) {
        s += padLeft(kCode[g[start + i] + 1], 4);
        if (i % 20 == 19 || i + 1 == size) s += "\n";
      }
      start += size;
    }
  }
  return s;
}

std::string traitText(const DataSet& data) {
  std::string s;
  long long start = 0;
  for (int size : data.famSize) {
    for (int i = 0; i < size; ++i) {
      const long long j = start + i;
      s += padLeft(data.traitMissing[j] ? std::string("999") : exactReal(data.trait[j]), 10);
      if (i % 10 == 9 || i + 1 == size) s += "\n";
    }
    s += "\n";
    start += size;
  }
  return s;
}

std::string settingsText(const engine::AnalysisSettings& set) {
  std::string s;
  s += scalar("genome_File", set.genomeFile);
  s += scalar("f1_marker_File", set.f1MarkerFile);
  s += scalar("DH_marker_File", set.progenyMarkerFile);
  s += scalar("DH_trait_File", set.traitFile);
  s += scalar("pedigree_File", set.pedigreeFile);
  s += blankLine();
  s += scalar("Type_of_inbred_crosses", std::to_string(set.crossType)) + "\n";
  s += scalar("Type_of_MCMC(1_M-H/2_Gibbs_sampling)", std::to_string(set.mcmcType));
  if (set.mcmcType == 1) {
    s += scalar("__if'1'_Chng_rad_of_allele_values", fmtG(set.radAlVal));
    s += scalar("__if'1'_Max_bound_of_family_means", fmtG(set.maxFamMean));
    s += scalar("__if'1'_Chng_rad_of_family_means", fmtG(set.radFamMean));
    s += scalar("__if'1'_Max_bound_of_family_vars", fmtG(set.maxFamVar));
    s += scalar("__if'1'_Chng_radius_of_family_vars", fmtG(set.radFamVar));
  }
  s += blankLine();
  s += scalar("QTL_model_(r/f:_random_Vs_fixed)", letter(set.qtlModel));
  if (set.qtlModel == 'r' && set.mcmcType == 1) {
    s += scalar("__if'random'_Maximum_QTL_Variance", fmtG(set.maxQtlVar));
    s += scalar("__if'random'_Change_rad_of_QTL_Var", fmtG(set.radQtlVar));
  }
  s += blankLine();
  s += scalar("Variable_QTL_number_(y/n)", letter(set.varQtlNum));
  if (set.varQtlNum == 'y') {
    s += scalar("__if'y'_Prior_type_(p=Pois/u=Unif)", letter(set.qtlNumPrior));
    if (set.qtlNumPrior == 'p')
      s += scalar("__if'Poisson'_Give_Poisson_mean", fmtG(set.qtlNumMean));
  }
  s += blankLine();
  s += scalar("Variable_Allele_number_(y/n)", letter(set.varAlNum));
  if (set.varAlNum == 'y') {
    s += scalar("__if'y'_Prior_type_(p=Pois/u=Unif)", letter(set.alNumPrior));
    if (set.alNumPrior == 'p') s += scalar("__if'Poisson'_Give_Poisson_mean", fmtG(set.alNumMean));
  }
  s += blankLine();
  s += scalar("Number_Of_Chromosomes", std::to_string(set.nChr));
  std::vector<std::string> len, marks, perChr, pos, nAl, var;
  for (int c = 0; c < set.nChr; ++c) {
    len.push_back(exactReal(set.chrLen[c]));
    marks.push_back(std::to_string(set.nMarkPerChr[c]));
    perChr.push_back(std::to_string(set.nQtlPerChr[c]));
  }
  for (int q = 0; q < set.nQTL; ++q) {
    pos.push_back(exactReal(set.qDist[q]));
    nAl.push_back(fmtG(set.nAl[q]));
    var.push_back(fmtG(set.sigQ[q] * set.sigQ[q]));
  }
  s += list("__Length_of__Chromosomes", len);
  s += list("__Number_of_mrks_per_chr", marks);
  s += list("__Putative_QTLs_on_each_chr", perChr);
  s += list("__Priors_for_QTL_Position", pos);
  s += list("__Priors_for_allele_number", nAl);
  s += list("__Priors_for_Additive_variance", var);
  s += blankLine();
  s += scalar("Overdisperse_starting_MCMC(y/n)", letter(set.overdisperse));
  s += scalar("Single_family_variance_(y/n)", letter(set.singleVar));
  s += scalar("Missing_markers_gtypes_(y/n)", letter(set.missingMarkers));
  s += scalar("Save_Markov_chain_values->MixFile(y/n)", letter(set.saveMix));
  s += scalar("Save_100th_MCMC_means->MCerrFile(y/n)", letter(set.saveMCerr));
  s += scalar("Type_of_analysis_(e_g___1_1_0)", std::to_string(set.aTypeOn[0]) + "  " +
                                                    std::to_string(set.aTypeOn[1]) + "  " +
                                                    std::to_string(set.aTypeOn[2]));
  s += blankLine();
  s += scalar("Number_of_meta_iterations", std::to_string(set.nMeta));
  s += scalar("Number_of_burnIn_iterations", std::to_string(set.burnIn));
  s += scalar("Number_of_total_iterations", std::to_string(set.nIter));
  s += scalar("Number_Of_iterations_per_Save", std::to_string(set.thin));
  s += blankLine();
  s += scalar("Change_radius_of_QTL_positions", fmtG(set.radQPos));
  s += scalar("Map_resolution_(bin_in_cM)", std::to_string(set.binRes));
  s += blankLine();
  s += scalar("Seed_for_generating_random_numbers", std::to_string(set.seed)) + "\n";
  return s;
}

std::vector<OutputFile> engineFiles(const DataSet& data, const engine::AnalysisSettings& set) {
  return {{set.pedigreeFile, pedigreeText(data)}, {set.genomeFile, genomeText(data)},
          {set.f1MarkerFile, f1Text(data)},       {set.progenyMarkerFile, progenyMarkerText(data)},
          {set.traitFile, traitText(data)},       {"multAl_in.txt", settingsText(set)}};
}

}  // namespace rqtl
