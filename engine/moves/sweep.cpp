// The sweep schedule.
#include "engine/moves/sweep.h"

#include "engine/moves/likelihood.h"
#include "engine/moves/mixing.h"
#include "engine/moves/moves.h"
#include "numerics/random.h"

namespace engine {

void runSweep(Chain& c) {
  const AnalysisSettings& set = c.set;
  SamplerState& st = c.st;
  const AnalysisType aType = c.aType;
  const bool qtl = hasQtl(aType);
  const bool mh = set.metropolisHastings();
  const bool gibbs = set.gibbs();
  auto run = [&c](bool when, void (*move)(Chain&)) {
    if (when && c.fatal == nullptr) move(c);
  };
  run(qtl && set.missingMarkers == 'y', UpdateMrk);
  run(aType == kMultiAllelic && set.variableAlNum(), chngAlNum);
  run(aType == kMultiAllelic, chngConf);
  run(qtl && set.randomModel() && mh, updQVar);
  run(qtl && gibbs, gibbsQVar);
  if (c.fatal != nullptr) return;
  if (qtl && mh) {
    updAlVal(c);
    refreshParVal(c.ped.nPar, st.nQTL, st.alleles, st.alVal, st.parVal);
  }
  if (qtl && gibbs) {
    gibbsAlVal(c);
    refreshParVal(c.ped.nPar, st.nQTL, st.alleles, st.alVal, st.parVal);
    for (FamilyData& f : c.fams) f.logL = familyLogLik(st, f, st.parVal);
  }
  run(qtl, updQPos);
  // With the aids, the Gibbs draw of the QTL genotypes runs in a share of the
  // sweeps, picked by a uniform of its own that looks at nothing in the state:
  // the sweep is then a fixed mixture of the draw and of leaving the genotypes
  // as they are, and both keep the target, so the mixture does too. The
  // other sweeps draw the rows of QTL that share a marker interval.
  const bool genoDraw = qtl && c.aids != nullptr && c.fatal == nullptr &&
                        numerics::unifDraw(c.rng) < kAidGenoDrawShare;
  run(genoDraw, updQGeno);
  run(qtl && c.aids != nullptr && !genoDraw, updQGenoCrowded);
  run(qtl && c.aids != nullptr, updQPosCarry);
  run(mh, updMeans);
  run(mh && st.sharedVar, updfVar);
  run(mh && !st.sharedVar, updfVars);
  run(gibbs, gibbsMeans);
  run(gibbs && st.sharedVar, gibbsfVar);
  run(gibbs && !st.sharedVar, gibbsfVars);
  run(c.cov != nullptr, drawCovariates);
  run(qtl, chngQtlNum);
  if (c.aids != nullptr && c.fatal == nullptr) tuneRadii(*c.aids, st);
}

}  // namespace engine
