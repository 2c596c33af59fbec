// Test helper: the report tests' data set. A simulated data set with allele
// values and configuration given, analysed with two meta-runs whose chains are
// saved, in a fresh temporary folder.
#pragma once

#include <filesystem>
#include <string>

#include "engine/e2e/scenario.h"

namespace report::testing {

using e2e::readFile;
using e2e::writeFile;
using TrueQtl = e2e::SimQtl;

// Two 100 cM chromosomes of 11 markers, one putative QTL of four alleles in
// the middle of each; the allele number varies (uniform prior) and the QTL
// number is fixed.
struct RunSetup : e2e::Scenario {
  RunSetup() {
    chrLen = {100.0, 100.0};
    nMark = {11, 11};
    putativeChr = {1, 2};
    varQtlNum = 'n';
    varAlNum = 'y';
    alNumPrior = 'u';
    saveMix = 'y';
    nMeta = 2;
    nIter = 2000;
  }
};

// A fresh temporary folder named after the running test.
inline std::filesystem::path freshDir(const std::string& name) {
  return e2e::freshDir("report_" + name);
}

// Simulates and analyses in dir; returns "" when both programs ended with
// status 0, else the failing program's console output.
inline std::string simulateAndAnalyse(const std::filesystem::path& dir, const RunSetup& rs) {
  return e2e::simulateAndAnalyse(dir, rs);
}

}  // namespace report::testing
