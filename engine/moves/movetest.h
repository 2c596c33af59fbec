// Test support for the QTL moves: a small chain built by hand (map,
// pedigree, families with random but valid data, a consistent chain state),
// a snapshot of everything a rejected proposal must leave as it was, and a
// sweep in the driver's order for the consistency checks.
#pragma once

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/data/family.h"
#include "engine/moves/alleletable.h"
#include "engine/moves/chain.h"
#include "engine/moves/genodraw.h"
#include "engine/moves/likelihood.h"
#include "engine/moves/moves.h"
#include "engine/moves/ownedchain.h"
#include "engine/moves/sweep.h"
#include "numerics/random.h"

namespace engine::movetest {

struct Spec {
  CrossType crossType = CrossType::F2;
  int aType = 1;  // 1 multi-allelic, 2 one per founder (AnalysisType codes)
  int nPar = 4;   // founders
  std::vector<std::pair<int, int>> families{{0, 1}, {1, 2}, {2, 3}, {0, 3}};
  int nInd = 12;                            // progeny per family
  std::vector<double> chrLen{100.0, 60.0};  // cM
  int nMarkPerChr = 5;                      // evenly spaced, all informative
  std::vector<std::pair<int, double>> qtl{{0, 30.0}, {0, 70.0}, {1, 20.0}};  // chr, cM
  int nAl = 2;  // alleles per QTL (type 1)
  double sigQ = 1.0;
  double missingRate = 0.0;         // share of missing marker cells
  bool missingReadAsEight = false;  // missing cells hold '8', as the reader leaves them
  bool singleVar = true;
  McmcType mcmcType = McmcType::metropolisHastings;
  int seed = -11;  // seeds the data and the chain
};

using TestChain = OwnedChain;

inline int allowedCode(CrossType crossType, double u) {
  switch (crossType) {
    case CrossType::BC1:
      return u < 0.5 ? 0 : 1;
    case CrossType::BC2:
      return u < 0.5 ? 1 : 2;
    case CrossType::F2:
      return static_cast<int>(u * 3.0);
    default:
      return u < 0.5 ? 0 : 2;
  }
}

inline void fillStirling(Pedigree& ped) {
  const int n = ped.nPar;
  std::vector<std::vector<double>> S(n + 1, std::vector<double>(n + 1, 0.0));
  S[0][0] = 1.0;
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= i; ++k) S[i][k] = k * S[i - 1][k] + S[i - 1][k - 1];
  ped.stirling.assign(n, 0.0);
  for (int k = 1; k <= n; ++k) ped.stirling[k - 1] = S[n][k];
}

// Recomputes every family's cached likelihood from a fresh founder table.
inline void refreshAll(TestChain& s) {
  refreshParVal(s.ped.nPar, s.st.nQTL, s.st.alleles, s.st.alVal, s.st.parVal);
  for (FamilyData& f : s.fams) f.logL = familyLogLik(s.st, f, s.st.parVal);
}

// The default spec for crossType with a fifth of the marker genotypes
// missing and read as '8', so that rows meet every kind of flank code.
inline Spec missingFlanksSpec(CrossType crossType) {
  Spec sp;
  sp.crossType = crossType;
  sp.missingRate = 0.2;
  sp.missingReadAsEight = true;
  return sp;
}

// Draws every QTL row from its flanks (genotypes the flanks allow, as the
// sampler keeps them), then refreshes the cached likelihoods.
inline void drawRowsFromFlanks(TestChain& s) {
  for (FamilyData& f : s.fams)
    for (int q = 0; q < s.st.nQTL; ++q) drawQtlRow(s.set.crossType, f, q, s.st, s.rng);
  refreshAll(s);
}

inline void fillPedigree(TestChain& s, int nPar, const std::vector<std::pair<int, int>>& families,
                         int nInd) {
  Pedigree& ped = s.ped;
  ped.nPar = nPar;
  ped.nFam = static_cast<int>(families.size());
  ped.famSize.assign(ped.nFam, nInd);
  ped.maxFamSize = nInd;
  ped.parent1.clear();
  ped.parent2.clear();
  ped.nFamOfPar.assign(nPar, 0);
  ped.famOfPar.assign(nPar, ped.nFam, -1);
  for (int f = 0; f < ped.nFam; ++f) {
    ped.parent1.push_back(families[f].first);
    ped.parent2.push_back(families[f].second);
    for (int p : {families[f].first, families[f].second}) ped.famOfPar[p][ped.nFamOfPar[p]++] = f;
  }
  fillStirling(ped);
}

inline void build(TestChain& s, const Spec& sp) {
  numerics::Rng data;
  data.seed = sp.seed;
  s.aType = static_cast<AnalysisType>(sp.aType);
  AnalysisSettings& set = s.set;
  set.crossType = sp.crossType;
  set.mcmcType = sp.mcmcType;
  set.radAlVal = 0.3;
  set.radQtlVar = 0.3;
  set.maxQtlVar = 10.0;
  set.radQPos = 20.0;
  set.radFamMean = 0.5;
  set.maxFamMean = 100.0;
  set.radFamVar = 0.3;
  set.maxFamVar = 100.0;
  set.qtlModel = 'r';
  set.varQtlNum = 'y';
  set.qtlNumPrior = 'p';
  set.qtlNumMean = 3.0;
  set.varAlNum = 'y';
  set.alNumPrior = 'p';
  set.alNumMean = 3.0;
  set.singleVar = sp.singleVar ? 'y' : 'n';
  set.missingMarkers = sp.missingRate > 0.0 ? 'y' : 'n';

  GenomeMap& g = s.genome;
  g.nChr = static_cast<int>(sp.chrLen.size());
  g.chrLen = sp.chrLen;
  g.chrStart.assign(g.nChr, 0.0);
  double run = 0.0;
  for (int c = 0; c < g.nChr; ++c) {
    g.chrStart[c] = run;
    run = run + g.chrLen[c];
  }
  g.genomeLen = run;
  g.maxChrLen = *std::max_element(g.chrLen.begin(), g.chrLen.end());
  g.nMarkPerChr.assign(g.nChr, sp.nMarkPerChr);
  g.binRes = 5;

  fillPedigree(s, sp.nPar, sp.families, sp.nInd);
  const int nFam = s.ped.nFam;

  s.fams.assign(nFam, FamilyData{});
  for (int f = 0; f < nFam; ++f) {
    FamilyData& fam = s.fams[f];
    fam.nInd = sp.nInd;
    fam.parent1 = s.ped.parent1[f];
    fam.parent2 = s.ped.parent2[f];
    fam.nMark = sp.nMarkPerChr * g.nChr;
    fam.famMean = 10.0 + f;
    fam.famVar = 1.0 + 0.1 * f;
    fam.nMarkPerChr.assign(g.nChr, sp.nMarkPerChr);
    fam.markFirst.assign(g.nChr + 1, 0);
    for (int c = 0; c < g.nChr; ++c) fam.markFirst[c + 1] = fam.markFirst[c] + sp.nMarkPerChr;
    for (int c = 0; c < g.nChr; ++c) {
      for (int k = 0; k < sp.nMarkPerChr; ++k) {
        fam.markChr.push_back(c);
        fam.markPos.push_back(sp.nMarkPerChr == 1 ? g.chrLen[c] * 0.5
                                                  : g.chrLen[c] * k / (sp.nMarkPerChr - 1));
      }
    }
    fam.y.resize(sp.nInd);
    for (int i = 0; i < sp.nInd; ++i) fam.y[i] = fam.famMean + 2.0 * numerics::normDraw(data);
    fam.qtlGeno.assign(maxQTL, sp.nInd, 0);
    fam.geno.assign(fam.nMark, sp.nInd, '0');
    for (int m = 0; m < fam.nMark; ++m) {
      for (int i = 0; i < sp.nInd; ++i) {
        fam.geno[m][i] =
            static_cast<char>('0' + allowedCode(sp.crossType, numerics::unifDraw(data)));
        if (numerics::unifDraw(data) < sp.missingRate) {
          if (sp.missingReadAsEight) fam.geno[m][i] = '8';
          fam.geno[m][i] = static_cast<char>(fam.geno[m][i] | kMissingInData);
        }
      }
    }
    indexMissing(fam);  // as the reader leaves a family
  }

  SamplerState& st = s.st;
  const int nPar = sp.nPar;
  st.nQTL = static_cast<int>(sp.qtl.size());
  st.nQtlPerChr.assign(g.nChr, 0);
  st.alCnf.assign(maxQTL, nPar, 0);
  st.alVal.assign(maxQTL, nPar, 0.0);
  st.parVal.assign(maxQTL, nPar, 0.0);
  st.alleles.assign(maxQTL, AlleleTable{});
  for (AlleleTable& t : st.alleles) sizeAlleleTable(t, nPar);
  for (int q = 0; q < maxQTL; ++q)
    for (int a = 0; a < nPar; ++a) st.alVal[q][a] = numerics::normDraw(data) * sp.sigQ;
  for (int q = 0; q < st.nQTL; ++q) {
    const int c = sp.qtl[q].first;
    st.qtlChr[q] = c;
    st.qDist[q] = sp.qtl[q].second;
    st.qGenPos[q] = st.qDist[q] + g.chrStart[c];
    ++st.nQtlPerChr[c];
    st.sigQ[q] = sp.sigQ;
    st.nAl[q] = sp.aType == kFounderAlleles ? nPar : sp.nAl;
    const int k = static_cast<int>(st.nAl[q]);
    for (int p = 0; p < nPar; ++p) st.alCnf[q][p] = p % k;
    buildAlleleTable(nPar, st.alCnf[q], st.alleles[q], st.nAl[q], st.nShared[q]);
    for (FamilyData& fam : s.fams)
      for (int i = 0; i < fam.nInd; ++i)
        fam.qtlGeno[q][i] = allowedCode(sp.crossType, numerics::unifDraw(data));
  }
  st.sharedVar = sp.singleVar;
  st.allSig = sp.singleVar ? 1.5 : 0.0;
  st.burnDone = true;
  st.acc = {};
  sizeScratch(s.scratch, s.ped, s.genome, s.fams);
  refreshAll(s);
  s.rng = numerics::Rng{};
  s.rng.seed = sp.seed - 1000;
  s.out.str("");
}

// Everything of the chain state a rejected proposal must leave unchanged:
// the QTL in use with their allele tables, the QTL genotypes in use and the
// cached likelihoods of every family.
struct Snapshot {
  int nQTL = 0;
  std::vector<int> ints;
  std::vector<double> reals;
};

inline Snapshot snapshot(const TestChain& s, bool freeValues = true) {
  Snapshot sn;
  const SamplerState& st = s.st;
  const int nPar = s.ped.nPar;
  sn.nQTL = st.nQTL;
  for (int c : st.nQtlPerChr) sn.ints.push_back(c);
  for (int q = 0; q < st.nQTL; ++q) {
    sn.ints.push_back(st.qtlChr[q]);
    for (double v : {st.qDist[q], st.qGenPos[q], st.sigQ[q], st.nAl[q], st.nShared[q]})
      sn.reals.push_back(v);
    const AlleleTable& t = st.alleles[q];
    for (int a = 0; a < nPar; ++a) {
      sn.ints.push_back(st.alCnf[q][a]);
      sn.reals.push_back(st.parVal[q][a]);
      if (freeValues || t.nParOfAl[a] > 0) sn.reals.push_back(st.alVal[q][a]);
    }
    sn.ints.insert(sn.ints.end(), t.alInUse.begin(), t.alInUse.end());
    sn.ints.insert(sn.ints.end(), t.alFree.begin(), t.alFree.end());
    sn.ints.insert(sn.ints.end(), t.nParOfAl.begin(), t.nParOfAl.end());
    sn.ints.insert(sn.ints.end(), t.parOfAl.cells.begin(), t.parOfAl.cells.end());
  }
  for (const FamilyData& f : s.fams) {
    for (double v : {f.logL, f.famMean, f.famVar}) sn.reals.push_back(v);
    for (int q = 0; q < st.nQTL; ++q)
      sn.ints.insert(sn.ints.end(), f.qtlGeno[q], f.qtlGeno[q] + f.nInd);
    for (char c : f.geno.cells) sn.ints.push_back(genoCode(c));  // the flags never change
  }
  return sn;
}

// Bitwise equality of two snapshots (NaN-free states; -0 and 0 differ).
inline bool sameBits(const Snapshot& a, const Snapshot& b) {
  if (a.nQTL != b.nQTL || a.ints != b.ints || a.reals.size() != b.reals.size()) return false;
  for (std::size_t k = 0; k < a.reals.size(); ++k) {
    if (std::memcmp(&a.reals[k], &b.reals[k], sizeof(double)) != 0) return false;
  }
  return true;
}

// Whether two generators are in the same state (the same draws follow).
inline bool sameStream(const numerics::Rng& a, const numerics::Rng& b) {
  return a.seed == b.seed && a.second == b.second && a.last == b.last &&
         std::memcmp(a.table, b.table, sizeof a.table) == 0 && a.haveCached == b.haveCached;
}

// Gives QTL q the configuration cnf (label of each founder) and refreshes the
// founder values and the cached likelihoods.
inline void setConfiguration(TestChain& s, int q, const std::vector<int>& cnf) {
  int nAl = 0;
  for (int p = 0; p < s.ped.nPar; ++p) {
    s.st.alCnf[q][p] = cnf[p];
    nAl = std::max(nAl, cnf[p] + 1);
  }
  s.st.nAl[q] = nAl;
  buildAlleleTable(s.ped.nPar, s.st.alCnf[q], s.st.alleles[q], s.st.nAl[q], s.st.nShared[q]);
  refreshAll(s);
}

// One sweep of the analysis, in the driver's schedule.
inline void sweep(TestChain& s) {
  Chain ch = s.chain();
  runSweep(ch);
}

}  // namespace engine::movetest
