#include "simulator/sim_settings.h"

#include <cmath>
#include <string>
#include <utility>

#include "formats/pedigree.h"

namespace simulator {

namespace {

bool isOn(char c) {
  return c == 'y' || c == 'Y';
}

// A label, then a file name that must be a plain name.
bool readFileName(TokenReader& r, std::string& name, const std::string& what) {
  if (!r.skip("the label of " + what) || !r.readWord(name, what)) return false;
  if (!isPlainFileName(name)) {
    return reject(r, what + " must be a plain file name in the working directory: \"" +
                         formats::shownToken(name) + "\".");
  }
  return true;
}

bool readSwitch(TokenReader& r, bool& on, const std::string& what) {
  char c = 'n';
  if (!r.skip("the label of " + what) || !r.readLetter(c, what)) return false;
  on = isOn(c);
  return true;
}

std::string nth(const std::string& what, int i) {
  return what + " " + std::to_string(i + 1);
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string_view::npos;
}

bool readRunItems(TokenReader& r, SimulationSettings& s) {
  if (!readFileName(r, s.genomeFile, "the genome file name") ||
      !readFileName(r, s.f1File, "the F1 marker file name") ||
      !readFileName(r, s.markerFile, "the progeny marker file name") ||
      !readFileName(r, s.traitFile, "the trait file name") ||
      !readFileName(r, s.pedigreeFile, "the pedigree file name") ||
      !readSwitch(r, s.sampleAlleles, "the switch for sampling alleles") ||
      !readSwitch(r, s.valuesFromFile, "the switch for allele values from a file")) {
    return false;
  }
  if (s.valuesFromFile && !readFileName(r, s.valueFile, "the allele value file name")) {
    return false;
  }
  if (!readSwitch(r, s.confFromFile, "the switch for the allele configuration from a file")) {
    return false;
  }
  if (s.confFromFile && !readFileName(r, s.confFile, "the allele configuration file name")) {
    return false;
  }
  int seed = 0;
  if (!readSwitch(r, s.saveLogs, "the switch for saving log files") ||
      !r.skip("the label of the random number seed") ||
      !r.readInt(seed, "the random number seed") || !r.skip("the label of the residual variance") ||
      !r.readReal(s.residualVar, "the residual variance")) {
    return false;
  }
  s.seed = seed;
  if (s.residualVar < 0.0) return reject(r, "the residual variance must be at least 0.");
  return true;
}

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

bool readGenomeItems(TokenReader& r, SimulationSettings& s) {
  if (!r.skip("the label of the number of chromosomes") ||
      !r.readInt(s.nChr, "the number of chromosomes")) {
    return false;
  }
  if (s.nChr < 1) return reject(r, "the number of chromosomes must be at least 1.");

  s.chrLen.clear();
  s.nMarkPerChr.clear();
  s.nQtlPerChr.clear();
  s.genomeLen = 0.0;
  s.nMarkTot = 0;
  long long nQtl = 0;
  if (!r.skip("the label of the chromosome lengths")) return false;
  for (int c = 0; c < s.nChr; ++c) {
    double len = 0.0;
    if (!r.readReal(len, nth("the length of chromosome", c))) return false;
    if (len <= 0.0) return reject(r, nth("the length of chromosome", c) + " must be above 0.");
    s.chrLen.push_back(len);
    s.genomeLen = s.genomeLen + len;
  }
  if (!r.skip("the label of the marker counts")) return false;
  for (int c = 0; c < s.nChr; ++c) {
    int m = 0;
    if (!r.readInt(m, nth("the number of markers on chromosome", c))) return false;
    if (m < 1) {
      return reject(r, nth("the number of markers on chromosome", c) + " must be at least 1.");
    }
    s.nMarkPerChr.push_back(m);
    s.nMarkTot += m;
  }
  if (!r.skip("the label of the QTL counts")) return false;
  for (int c = 0; c < s.nChr; ++c) {
    int q = 0;
    if (!r.readInt(q, nth("the number of QTL on chromosome", c))) return false;
    if (q < 0) return reject(r, nth("the number of QTL on chromosome", c) + " must be at least 0.");
    s.nQtlPerChr.push_back(q);
    nQtl += q;
    if (nQtl > kMaxQtl)
      return reject(r, "there are more than " + std::to_string(kMaxQtl) + " QTL.");
  }
  s.nQtlTot = static_cast<int>(nQtl);

  s.qtlPos.clear();
  s.nAllele.clear();
  s.qtlVar.clear();
  if (!r.skip("the label of the QTL positions")) return false;
  int chr = 0, seen = 0;  // chromosome of QTL j: the counts taken in order
  for (int j = 0; j < s.nQtlTot; ++j) {
    while (seen + s.nQtlPerChr[chr] <= j) seen += s.nQtlPerChr[chr++];
    double pos = 0.0;
    if (!r.readReal(pos, nth("the position of QTL", j))) return false;
    if (pos < 0.0 || pos > s.chrLen[chr]) {
      return reject(r, nth("the position of QTL", j) + " must lie within its chromosome (" +
                           std::to_string(chr + 1) + "), from 0 to its length.");
    }
    s.qtlPos.push_back(pos);
  }
  if (!r.skip("the label of the allele numbers")) return false;
  for (int j = 0; j < s.nQtlTot; ++j) {
    double a = 0.0;
    if (!r.readReal(a, nth("the number of alleles of QTL", j))) return false;
    if (a < 1.0 || a > kMaxAlleles || a != std::floor(a)) {
      return reject(r, nth("the number of alleles of QTL", j) +
                           " must be a whole number from 1 to " + std::to_string(kMaxAlleles) +
                           ".");
    }
    s.nAllele.push_back(static_cast<int>(a));
  }
  if (!r.skip("the label of the QTL variances")) return false;
  for (int j = 0; j < s.nQtlTot; ++j) {
    double v = 0.0;
    if (!r.readReal(v, nth("the additive variance of QTL", j))) return false;
    if (v < 0.0) return reject(r, nth("the additive variance of QTL", j) + " must be at least 0.");
    s.qtlVar.push_back(v);
  }
  return true;
}

int crossCodeFromToken(std::string_view token) {
  if (token.empty()) return 0;
  switch (token[0]) {
    case 'D':
    case 'd':
      return 1;
    case 'B':
    case 'b':
      if (token.size() >= 3 && token[2] == '1') return 2;
      if (token.size() >= 3 && token[2] == '2') return 3;
      return 0;
    case 'F':
    case 'f':
      return 4;
    default:
      return 0;
  }
}

const char* crossNameOfCode(int code) {
  switch (code) {
    case 1:
      return "DHL";
    case 2:
      return "BC1";
    case 3:
      return "BC2";
    case 4:
      return "F2";
    default:
      return "";
  }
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
