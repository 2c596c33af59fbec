/*
 * Derives the starting analysis settings from an imported data set. familyTraitStats summarises
 * one family's observed trait values. startSettings takes the largest mean and variance over all
 * families to set bounds and radii, and fixes the file names, the starting QTL and the run
 * lengths.
 */
#include "rqtl/start_settings.h"

#include <algorithm>
#include <cmath>

namespace rqtl {

FamilyTraitStats familyTraitStats(const DataSet& data, int family) {
  long long start = 0;
  // Families lie one after another in the trait arrays, so the offset is the sum of earlier sizes.
  // With famSize {3, 4}, family 1 starts at 3.
  for (int f = 0; f < family; ++f) start += data.famSize[f];
  FamilyTraitStats st;
  double sum = 0.0;
  for (int i = 0; i < data.famSize[family]; ++i) {
    if (data.traitMissing[start + i]) continue;
    ++st.nObs;
    sum += data.trait[start + i];
  }
  // A family with no observed value keeps mean and variance 0.
  if (st.nObs == 0) return st;
  st.mean = sum / st.nObs;
  double ss = 0.0;
  for (int i = 0; i < data.famSize[family]; ++i) {
    if (data.traitMissing[start + i]) continue;
    const double d = data.trait[start + i] - st.mean;
    ss += d * d;
  }
  st.var = st.nObs > 1 ? ss / (st.nObs - 1) : 0.0;
  return st;
}

engine::AnalysisSettings startSettings(const DataSet& data, const RunLengths& run) {
  double maxMean = 0.0, maxVar = 0.0;
  for (int f = 0; f < static_cast<int>(data.famSize.size()); ++f) {
    const FamilyTraitStats st = familyTraitStats(data, f);
    // Seeding from family 0 instead of starting at 0 keeps negative maxima: means -0.3 and -0.4
    // give -0.3, not 0.
    maxMean = f == 0 ? st.mean : std::max(maxMean, st.mean);
    maxVar = f == 0 ? st.var : std::max(maxVar, st.var);
  }
  const double sd = std::sqrt(maxVar);

  engine::AnalysisSettings set;
  set.genomeFile = "genome.txt";
  set.f1MarkerFile = "f1.txt";
  set.progenyMarkerFile = "markers.txt";
  set.traitFile = "pheno.txt";
  set.pedigreeFile = "pedigree.txt";
  set.crossType = static_cast<formats::CrossType>(data.crossType);
  set.mcmcType = formats::McmcType::metropolisHastings;
  set.radAlVal = sd / 10.0;
  set.maxFamMean = maxMean + 5.0 * sd;
  set.radFamMean = sd / 4.0;
  set.maxFamVar = 2.0 * maxVar;
  set.radFamVar = maxVar / 10.0;
  set.qtlModel = 'r';
  set.maxQtlVar = 2.0 * sd;
  set.radQtlVar = sd / 2.0;
  set.varQtlNum = 'y';
  set.qtlNumPrior = 'p';
  set.qtlNumMean = 2.0;
  set.varAlNum = 'n';

  set.nChr = static_cast<int>(data.chrLen.size());
  set.chrLen = data.chrLen;
  set.nMarkPerChr = data.nMarkPerChr;
  set.nQtlPerChr.assign(set.nChr, 0);
  // The one starting QTL sits on chromosome 1, so data.chrLen must not be empty.
  set.nQtlPerChr[0] = 1;
  set.nQTL = 1;
  set.qtlChr = {0};
  set.qDist = {data.chrLen[0] / 2.0};
  set.qGenPos = set.qDist;
  set.nAl = {static_cast<double>(data.nPar)};
  // Its standard deviation, sqrt(v / 10), matches the starting variance v / 10.
  set.sigQ = {std::sqrt(maxVar / 10.0)};

  set.overdisperse = 'n';
  set.singleVar = 'y';
  set.missingMarkers = data.missingGeno ? 'y' : 'n';
  set.saveMix = 'y';
  set.saveMCerr = 'n';
  set.aTypeOn = {0, 1, 0};
  set.nMeta = run.nMeta;
  set.burnIn = run.burnIn;
  set.nIter = run.nIter;
  set.thin = run.thin;
  set.radQPos = 10.0;
  set.binRes = 2;
  set.seed = run.seed;
  // New users get the sampler with its mixing aids: same posterior, far
  // fewer sweeps to agree between chains.
  set.ext.betterMixing = true;
  return set;
}

}  // namespace rqtl
