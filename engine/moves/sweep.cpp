// The sweep schedule.
#include "engine/moves/sweep.h"

#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"

namespace engine {

void runSweep(Chain& c) {
  const AnalysisSettings& set = c.set;
  SamplerState& st = c.st;
  const int aType = c.aType;
  const bool mh = set.metropolisHastings();
  const bool gibbs = set.gibbs();
  auto run = [&c](bool when, void (*move)(Chain&)) {
    if (when && c.fatal == nullptr) move(c);
  };
  run(aType > 0 && set.missingMarkers == 'y', UpdateMrk);
  run(aType == 1 && set.variableAlNum(), chngAlNum);
  run(aType == 1, chngConf);
  run(aType > 0 && set.randomModel() && mh, updQVar);
  run(aType > 0 && gibbs, gibbsQVar);
  if (c.fatal != nullptr) return;
  if (aType > 0 && mh) {
    updAlVal(c);
    refreshParVal(c.ped.nPar, st.nQTL, st.alleles, st.alVal, st.parVal);
  }
  if (aType > 0 && gibbs) {
    gibbsAlVal(c);
    refreshParVal(c.ped.nPar, st.nQTL, st.alleles, st.alVal, st.parVal);
    for (FamilyData& f : c.fams) f.logL = familyLogLik(st, f, st.parVal);
  }
  run(aType > 0, updQPos);
  run(aType > 0 && c.aids != nullptr, updQGeno);
  run(aType > 0 && c.aids != nullptr, updQPosCarry);
  run(mh, updMeans);
  run(mh && set.singleVariance(), updfVar);
  run(mh && !set.singleVariance(), updfVars);
  run(gibbs, gibbsMeans);
  run(gibbs && set.singleVariance(), gibbsfVar);
  run(gibbs && !set.singleVariance(), gibbsfVars);
  run(c.cov != nullptr, drawCovariates);
  run(aType > 0, chngQtlNum);
  if (c.aids != nullptr && c.fatal == nullptr) tuneRadii(*c.aids, st);
}

}  // namespace engine
